// SPDX-License-Identifier: GPL-2.0-or-later
// A change of the speaker as the show reports it to its host.
#pragma once

#include <optional>

#include "sound/tone_entry.h"
#include "support/time_units.h"

namespace turfo {

// A change of the speaker as the show reported it to its host: an entry started at `unit`,
// or (no entry) all sound dropped there.
struct SoundEvent {
  Unit unit = 0;
  std::optional<ToneEntry> started;
  friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

}  // namespace turfo
