// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder that streams the show into a video file.
#pragma once

#include <memory>
#include <vector>

#include "display/display.h"
#include "platform/headless/frame_clock.h"
#include "platform/headless/video_sink.h"
#include "sound/scripted_host.h"
#include "sound/square_wave.h"

namespace turfo {

// Streams the show into a video: on the 1/fps frame clock, a frame whenever the picture the
// viewer sees has changed, and the speaker's audio rendered as far as the sound is known, so
// that the writer receives picture and sound in time order.
class VideoRecorder final : public Recorder {
 public:
  VideoRecorder(const Display& display, OutputFile& file, const VideoSettings& settings);

  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;

  // The show ended at `endUnit`: adds the picture and the audio up to the end, then
  // `holdSeconds` more of the final picture in silence, and completes the file.
  void finish(Unit endUnit, int holdSeconds);

 private:
  void addFramesBefore(Unit limit);
  void addAudioUpTo(std::int64_t sampleCount);

  const Display& display_;
  VideoSettings settings_;
  std::unique_ptr<VideoSink> writer_;
  SquareWaveSynth synth_;
  FrameClock clock_;
  RgbImage shown_;  // the picture of the last frame added
  std::vector<float> audio_;
};

}  // namespace turfo
