// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video_recorder.h"

#include <algorithm>

#include "platform/png/frame_scaling.h"

namespace turfo {

VideoRecorder::VideoRecorder(const Display& display, const std::string& path,
                             const VideoSettings& settings)
    : display_(display),
      settings_(settings),
      writer_(path, settings),
      synth_(settings.sampleRate),
      clock_(settings.fps) {}

void VideoRecorder::advanceTo(Unit unit) {
  if (clock_.unit() >= unit) return;
  // Sound changes at `unit` and later are not known yet; the synthesiser needs each change
  // kLookaheadSamples before its first sample.
  addAudioUpTo(firstSampleOfUnit(unit, settings_.sampleRate) - SquareWaveSynth::kLookaheadSamples);
  addFramesBefore(unit);
}

void VideoRecorder::soundStarted(Unit unit, const ToneEntry& entry) {
  synth_.start(unit, entry);
}

void VideoRecorder::soundStopped(Unit unit) {
  synth_.stop(unit);
}

void VideoRecorder::finish(Unit endUnit) {
  addAudioUpTo(firstSampleOfUnit(endUnit, settings_.sampleRate));
  addFramesBefore(endUnit + 1);
  writer_.finish();
}

void VideoRecorder::addFramesBefore(Unit limit) {
  if (clock_.unit() >= limit) return;
  const RgbImage frame = scaleToFrame(screenImage(display_), settings_.width, settings_.height);
  for (; clock_.unit() < limit; clock_.next()) writer_.addFrame(frame);
}

void VideoRecorder::addAudioUpTo(std::int64_t sampleCount) {
  const std::int64_t missing = sampleCount - synth_.renderedSamples();
  if (missing <= 0) return;
  audio_.resize(static_cast<std::size_t>(missing));
  synth_.render(audio_);
  writer_.addAudio(audio_);
}

}  // namespace turfo
