// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/wav_recorder.h"

#include <algorithm>
#include <optional>

#include "platform/headless/staged_outputs.h"
#include "platform/headless/wav_writer.h"
#include "platform/live/sound_take_over.h"
#include "sound/speaker_wave.h"

namespace turfo {

WavRecorder::WavRecorder(OutputFile& file, int sampleRate)
    : file_(file), sampleRate_(sampleRate), audio_(sampleRate) {
  // The writer leaves the cleanup signals to the thread that keeps the temporaries.
  const CleanupSignalsHeld signalsHeld;
  writer_ = std::thread([this] { write(); });
}

WavRecorder::~WavRecorder() {
  audio_.stop();
  if (writer_.joinable()) writer_.join();
}

void WavRecorder::takeOver(Unit from, std::span<const SoundEvent> prelude) {
  const std::int64_t first = takeOverFirstSample(sampleRate_, from, prelude);
  unheard_ = firstSampleOfUnit(from, sampleRate_) - first;
  audio_.startAt(first);
  for (const SoundEvent& change : prelude) audio_.add(change);
}

void WavRecorder::advanceTo(Unit unit) {
  if (failed_.load(std::memory_order_acquire)) rethrowFailure();  // the writer has stopped
  // Sound changes at `unit` and later are not known yet; the wave needs each change
  // kLookaheadSamples before its first sample.
  audio_.finalBefore(firstSampleOfUnit(unit, sampleRate_) - SpeakerWave::kLookaheadSamples);
}

void WavRecorder::soundStarted(Unit unit, const ToneEntry& entry) {
  audio_.add({unit, entry});
}

void WavRecorder::soundStopped(Unit unit) {
  audio_.add({unit, std::nullopt});
}

void WavRecorder::finish(Unit endUnit) {
  audio_.end(firstSampleOfUnit(endUnit, sampleRate_));
  rethrowFailure();
}

// A pipe or a device gets its header, and so its first sample, only once the show has ended;
// a regular file from the start, its sizes put in at the end.
void WavRecorder::write() {
  try {
    std::optional<std::int64_t> sampleCount;
    if (!file_.isRegular()) {
      sampleCount = audio_.awaitSampleCount();
      if (!sampleCount) return;  // stopped
      *sampleCount -= unheard_;
    }
    WavWriter wav(file_, sampleRate_, sampleCount);
    std::int64_t skipped = 0;
    for (std::span block = audio_.next(); !block.empty(); block = audio_.next()) {
      const auto skip = static_cast<std::size_t>(
          std::min<std::int64_t>(unheard_ - skipped, static_cast<std::int64_t>(block.size())));
      skipped += static_cast<std::int64_t>(skip);
      wav.add(block.subspan(skip));
    }
    wav.finish();
  } catch (...) {
    failure_ = std::current_exception();
    failed_.store(true, std::memory_order_release);
    audio_.stop();
  }
}

void WavRecorder::rethrowFailure() {
  if (writer_.joinable()) writer_.join();
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace turfo
