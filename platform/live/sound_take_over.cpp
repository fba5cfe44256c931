// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/sound_take_over.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace turfo {

namespace {

// Samples rendered at a time while the synthesis runs up to the unit it takes over at.
constexpr std::int64_t kDiscardChunk = 4096;

}  // namespace

std::int64_t takeOverFirstSample(int sampleRate, Unit unit, std::span<const SoundEvent> prelude) {
  const std::int64_t target = firstSampleOfUnit(unit, sampleRate);
  if (prelude.empty()) return target;
  const std::int64_t first =
      firstSampleOfUnit(prelude.front().unit, sampleRate) - SquareWaveSynth::kLookaheadSamples;
  // Near the start of the show the lookahead would reach below sample 0, and a first change
  // shortly after `unit` would give a start beyond the target.
  return std::clamp<std::int64_t>(first, 0, target);
}

SquareWaveSynth synthTakingOver(int sampleRate, Unit unit, std::span<const SoundEvent> prelude) {
  const std::int64_t target = firstSampleOfUnit(unit, sampleRate);
  SquareWaveSynth synth(sampleRate, takeOverFirstSample(sampleRate, unit, prelude));
  // Every change is handed over before any rendering, as the synthesis looks ahead of the sample
  // it renders.
  for (const SoundEvent& change : prelude) synth.apply(change);
  std::array<float, kDiscardChunk> discarded{};
  // The last chunk is cut to what is left, so rendering stops exactly at the target: 10000 samples
  // go as 4096, 4096 and 1808.
  for (std::int64_t left = target - synth.renderedSamples(); left > 0; left -= kDiscardChunk) {
    synth.render(std::span<float>(discarded.data(),
                                  static_cast<std::size_t>(std::min(left, kDiscardChunk))));
  }
  return synth;
}

}  // namespace turfo
