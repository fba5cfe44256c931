// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video_recorder.h"

#include <algorithm>

#include "platform/live/sound_take_over.h"

namespace turfo {

// Turns the show's pictures and sound changes into calls on one video sink. Pictures pass straight
// through, while sound changes go to the synthesiser and come out as samples once advanceTo says
// how far the sound is known. The rendered count kept by the synthesiser marks where the next
// audio begins, so calls must come in time order, with finish last.
VideoRecorder::VideoRecorder(OutputFile& file, const VideoSettings& settings,
                             std::int64_t firstFrame)
    : settings_(settings),
      writer_(openVideoSink(file, settings)),
      firstFrame_(firstFrame),
      synth_(settings.sampleRate) {}

void VideoRecorder::takeOver(Unit from, std::span<const SoundEvent> prelude) {
  // Samples before the video's first frame are rendered only for what they leave behind.
  const int rate = settings_.sampleRate;
  // Starting no later than the video's first sample leaves no gap before the sound begins.
  synth_ =
      SquareWaveSynth(rate, std::min(takeOverFirstSample(rate, from, prelude), sampleOfFrame(0)));
  for (const SoundEvent& change : prelude) synth_.apply(change);
}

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
  // A run with no change adds nothing, as the sink keeps the previous picture up.
  if (run.changed) writer_->addFrame(run.view, run.first);
}

void VideoRecorder::finish(Unit endUnit, std::int64_t frameCount, std::int64_t heldFrames) {
  addAudioUpTo(firstSampleOfUnit(endUnit, settings_.sampleRate));
  // The held frames include the last picture's own: 10 frames with 120 held make 129.
  const std::int64_t frames = frameCount - 1 + heldFrames;
  // The sound ends with the picture.
  const std::int64_t silence =
      sampleOfFrame(frames) - std::max(synth_.renderedSamples(), sampleOfFrame(0));
  audio_.assign(static_cast<std::size_t>(std::max<std::int64_t>(0, silence)), 0.0F);
  writer_->addAudio(audio_);
  writer_->finish(frames);
}

std::int64_t VideoRecorder::sampleOfFrame(std::int64_t frame) const {
  // Multiplying first keeps the division exact where it can be: frame 1 at 48000 Hz and 60 fps is
  // sample 800.
  return (firstFrame_ + frame) * settings_.sampleRate / settings_.fps;
}

void VideoRecorder::addAudioUpTo(std::int64_t sampleCount) {
  const std::int64_t missing = sampleCount - synth_.renderedSamples();
  if (missing <= 0) return;
  audio_.resize(static_cast<std::size_t>(missing));
  synth_.render(audio_);
  // With the video starting at sample 800 and 600 rendered before, going to 1000 renders 400 and
  // drops the first 200.
  const std::int64_t unheard =
      std::clamp<std::int64_t>(sampleOfFrame(0) - (synth_.renderedSamples() - missing), 0, missing);
  writer_->addAudio(std::span(audio_).subspan(static_cast<std::size_t>(unheard)));
}

}  // namespace turfo
