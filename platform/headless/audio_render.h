// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>
#include <vector>

#include "sound/sound_event.h"
#include "support/time_units.h"

namespace turfo {

inline constexpr int kAudioSampleRate = 48'000;

// The whole audio of a show that ended at `endUnit`: exactly firstSampleOfUnit(endUnit, rate)
// samples.
std::vector<float> renderAudio(std::span<const SoundEvent> events, Unit endUnit, int sampleRate);

}  // namespace turfo
