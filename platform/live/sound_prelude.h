// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>
#include <vector>

#include "sound/sound_event.h"

namespace turfo {

// The speaker changes a silent fast-forward to `until` went through, kept from the last one
// that lies a settling time before it: the speaker filter forgets what came before in far less,
// and every change resets the wave, so from `until` on the synthesis sounds as in an unbroken
// run.
class SoundPrelude {
 public:
  static constexpr Unit kSettlingUnits = 292;  // half a second

  explicit SoundPrelude(Unit until) : settledBy_(until - kSettlingUnits) {}

  void add(const SoundEvent& change) {
    if (change.unit <= settledBy_) changes_.clear();
    changes_.push_back(change);
  }
  std::span<const SoundEvent> changes() const { return changes_; }

 private:
  Unit settledBy_;
  std::vector<SoundEvent> changes_;
};

}  // namespace turfo
