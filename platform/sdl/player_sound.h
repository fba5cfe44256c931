// SPDX-License-Identifier: GPL-2.0-or-later
// The live player's sound device, or its absence.
#pragma once

#include <memory>

#include "platform/sdl/audio_output.h"

namespace turfo {

// The sound device, or nothing (after one line on standard error) when the show has to run
// silently.
std::unique_ptr<AudioOutput> openSound(float gain);

// How far show time runs ahead of what is heard with `audio` (null: no sound device).
Unit leadFor(const AudioOutput* audio);

}  // namespace turfo
