// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include "display/display.h"
#include "platform/headless/frame_clock.h"
#include "platform/headless/video_writer.h"
#include "platform/scripted/scripted_host.h"
#include "sound/square_wave.h"

namespace turfo {

// Streams the show into a video: one frame per 1/fps second of show time, scaled to the
// video's frame, and the speaker's audio rendered as far as the sound is known, so that the
// writer receives picture and sound in time order.
class VideoRecorder final : public Recorder {
 public:
  VideoRecorder(const Display& display, const std::string& path, const VideoSettings& settings);

  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;

  // The show ended at `endUnit`: adds the last frames and the audio up to the end, then
  // completes the file.
  void finish(Unit endUnit);

 private:
  void addFramesBefore(Unit limit);
  void addAudioUpTo(std::int64_t sampleCount);

  const Display& display_;
  VideoSettings settings_;
  VideoWriter writer_;
  SquareWaveSynth synth_;
  FrameClock clock_;
  std::vector<float> audio_;
};

}  // namespace turfo
