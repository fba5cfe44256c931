// SPDX-License-Identifier: GPL-2.0-or-later
// The synthesis that takes over where a silent fast-forward stopped.
#pragma once

#include <cstdint>
#include <span>

#include "sound/sound_event.h"
#include "sound/square_wave.h"

namespace turfo {

// Where a synthesis at `sampleRate` that takes over at `unit` with the speaker changes
// `prelude` (a SoundPrelude's) starts: a lookahead before the first of them, which it needs
// that early, or at `unit` when there are none.
std::int64_t takeOverFirstSample(int sampleRate, Unit unit, std::span<const SoundEvent> prelude);

// A synthesis at `sampleRate` that has rendered up to the first sample of `unit` from the
// speaker changes `prelude` (a SoundPrelude's): from there on it sounds as in an unbroken run.
SquareWaveSynth synthTakingOver(int sampleRate, Unit unit, std::span<const SoundEvent> prelude);

}  // namespace turfo
