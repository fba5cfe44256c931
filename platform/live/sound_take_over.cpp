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

SquareWaveSynth synthTakingOver(int sampleRate, Unit unit, std::span<const SoundEvent> prelude) {
  const std::int64_t target = firstSampleOfUnit(unit, sampleRate);
  // The synthesis needs each change a lookahead before its first sample.
  const std::int64_t from =
      prelude.empty()
          ? target
          : std::max<std::int64_t>(0, firstSampleOfUnit(prelude.front().unit, sampleRate) -
                                          SquareWaveSynth::kLookaheadSamples);
  SquareWaveSynth synth(sampleRate, std::min(from, target));
  for (const SoundEvent& change : prelude) synth.apply(change);
  std::array<float, kDiscardChunk> discarded{};
  for (std::int64_t left = target - synth.renderedSamples(); left > 0; left -= kDiscardChunk) {
    synth.render(std::span<float>(discarded.data(),
                                  static_cast<std::size_t>(std::min(left, kDiscardChunk))));
  }
  return synth;
}

}  // namespace turfo
