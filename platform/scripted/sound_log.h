// SPDX-License-Identifier: GPL-2.0-or-later
// The sound log of a scripted run.
#pragma once

#include <span>
#include <string>

#include "sound/sound_event.h"

namespace turfo {

// The sound log: a tab-separated header `start_unit kind frequency length`, then one line
// per entry at the unit at which the player started it. Stops are not entries.
std::string soundLogText(std::span<const SoundEvent> events);

}  // namespace turfo
