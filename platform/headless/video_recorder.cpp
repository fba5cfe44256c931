// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video_recorder.h"

namespace turfo {

VideoRecorder::VideoRecorder(const Display& display, OutputFile& file,
                             const VideoSettings& settings)
    : display_(display),
      settings_(settings),
      writer_(openVideoSink(file, settings)),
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

void VideoRecorder::finish(Unit endUnit, int holdSeconds) {
  addAudioUpTo(firstSampleOfUnit(endUnit, settings_.sampleRate));
  addFramesBefore(endUnit + 1);
  audio_.assign(static_cast<std::size_t>(holdSeconds) * settings_.sampleRate, 0.0F);
  writer_->addAudio(audio_);
  writer_->finish(clock_.frame() + std::int64_t{holdSeconds} * settings_.fps);
}

// Every frame before `limit` shows the display as it is now; only a changed picture is added.
void VideoRecorder::addFramesBefore(Unit limit) {
  if (clock_.unit() >= limit) return;
  RgbImage view = screenImage(display_);
  if (clock_.frame() == 0 || view.width != shown_.width || view.height != shown_.height ||
      view.rgb != shown_.rgb) {
    writer_->addFrame(view, clock_.frame());
    shown_ = std::move(view);
  }
  while (clock_.unit() < limit) clock_.next();
}

void VideoRecorder::addAudioUpTo(std::int64_t sampleCount) {
  const std::int64_t missing = sampleCount - synth_.renderedSamples();
  if (missing <= 0) return;
  audio_.resize(static_cast<std::size_t>(missing));
  synth_.render(audio_);
  writer_->addAudio(audio_);
}

}  // namespace turfo
