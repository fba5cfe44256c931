// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder that streams the show into a video file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/headless/show_frames.h"
#include "platform/headless/video_sink.h"
#include "sound/scripted_host.h"
#include "sound/square_wave.h"

namespace turfo {

// The frames a video's final picture lasts: `holdSeconds`, and at least its own frame.
constexpr std::int64_t finalPictureFrames(int fps, int holdSeconds) {
  return std::max<std::int64_t>(1, std::int64_t{holdSeconds} * fps);
}

// Streams the show into a video: ShowFrames' pictures whenever they change, and the speaker's
// audio rendered as far as the sound is known, so that the writer receives picture and sound
// in time order.
class VideoRecorder final : public Recorder, public FrameTarget {
 public:
  VideoRecorder(OutputFile& file, const VideoSettings& settings);

  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;
  void show(const FrameRun& run) override;

  // The show ended at `endUnit` and its final picture is frame `frameCount` - 1: adds the
  // audio up to the end, holds that picture `holdSeconds` (at least for its own frame) in
  // silence, and completes the file.
  void finish(Unit endUnit, std::int64_t frameCount, int holdSeconds);

 private:
  void addAudioUpTo(std::int64_t sampleCount);

  VideoSettings settings_;
  std::unique_ptr<VideoSink> writer_;
  SquareWaveSynth synth_;
  std::vector<float> audio_;
};

}  // namespace turfo
