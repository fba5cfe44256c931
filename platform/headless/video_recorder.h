// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder that streams the show into a video file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/headless/clip_sound.h"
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
// in time order. The video starts with frame `firstFrame` of the show's clock, and its sound
// at that frame's time.
class VideoRecorder final : public SoundRecorder, public FrameTarget {
 public:
  VideoRecorder(OutputFile& file, const VideoSettings& settings, std::int64_t firstFrame = 0);

  void takeOver(Unit from, std::span<const SoundEvent> prelude) override;
  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;
  void show(const FrameRun& run) override;

  // The sound ends at `endUnit` and the last picture is the video's frame `frameCount` - 1:
  // adds the audio up to the end, holds that picture `heldFrames` in silence, and completes
  // the file.
  void finish(Unit endUnit, std::int64_t frameCount, std::int64_t heldFrames);

 private:
  void addAudioUpTo(std::int64_t sampleCount);
  // The sample of the show's sound at the start of the video's frame `frame`.
  std::int64_t sampleOfFrame(std::int64_t frame) const;

  VideoSettings settings_;
  std::unique_ptr<VideoSink> writer_;
  std::int64_t firstFrame_;
  SquareWaveSynth synth_;
  std::vector<float> audio_;
};

}  // namespace turfo
