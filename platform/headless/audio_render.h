// SPDX-License-Identifier: GPL-2.0-or-later
// The show's whole audio as a WAV file.
#pragma once

#include <span>

#include "platform/files/output_file.h"
#include "sound/sound_event.h"
#include "support/time_units.h"

namespace turfo {

inline constexpr int kAudioSampleRate = 48'000;

// Writes the whole audio of a show that ended at `endUnit` as a WAV file: exactly
// firstSampleOfUnit(endUnit, rate) samples, synthesised piece by piece as they are written.
void writeShowWav(OutputFile& file, std::span<const SoundEvent> events, Unit endUnit,
                  int sampleRate);

}  // namespace turfo
