// SPDX-License-Identifier: GPL-2.0-or-later
// The synthesis that takes over where a silent fast-forward stopped.
#pragma once

#include <span>

#include "sound/sound_event.h"
#include "sound/square_wave.h"

namespace turfo {

// A synthesis at `sampleRate` that has rendered up to the first sample of `unit` from the
// speaker changes `prelude` (a SoundPrelude's): from there on it sounds as in an unbroken run.
SquareWaveSynth synthTakingOver(int sampleRate, Unit unit, std::span<const SoundEvent> prelude);

}  // namespace turfo
