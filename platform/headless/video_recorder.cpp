// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video_recorder.h"

#include <algorithm>

namespace turfo {

VideoRecorder::VideoRecorder(OutputFile& file, const VideoSettings& settings)
    : settings_(settings), writer_(openVideoSink(file, settings)), synth_(settings.sampleRate) {}

void VideoRecorder::advanceTo(Unit unit) {
  // Sound changes at `unit` and later are not known yet; the synthesiser needs each change
  // kLookaheadSamples before its first sample.
  addAudioUpTo(firstSampleOfUnit(unit, settings_.sampleRate) - SquareWaveSynth::kLookaheadSamples);
}

void VideoRecorder::soundStarted(Unit unit, const ToneEntry& entry) {
  synth_.start(unit, entry);
}

void VideoRecorder::soundStopped(Unit unit) {
  synth_.stop(unit);
}

void VideoRecorder::show(const FrameRun& run) {
  if (run.changed) writer_->addFrame(run.view, run.first);
}

void VideoRecorder::finish(Unit endUnit, std::int64_t frameCount, int holdSeconds) {
  addAudioUpTo(firstSampleOfUnit(endUnit, settings_.sampleRate));
  const std::int64_t frames = frameCount - 1 + finalPictureFrames(settings_.fps, holdSeconds);
  // The sound ends with the picture.
  const std::int64_t samples = frames * settings_.sampleRate / settings_.fps;
  audio_.assign(
      static_cast<std::size_t>(std::max<std::int64_t>(0, samples - synth_.renderedSamples())),
      0.0F);
  writer_->addAudio(audio_);
  writer_->finish(frames);
}

void VideoRecorder::addAudioUpTo(std::int64_t sampleCount) {
  const std::int64_t missing = sampleCount - synth_.renderedSamples();
  if (missing <= 0) return;
  audio_.resize(static_cast<std::size_t>(missing));
  synth_.render(audio_);
  writer_->addAudio(audio_);
}

}  // namespace turfo
