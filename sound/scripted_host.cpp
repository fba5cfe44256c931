// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/scripted_host.h"

#include <algorithm>
#include <utility>

namespace turfo {

// Feeds scripted keys into the key buffer as time advances, logs speaker changes, and passes each
// call from the show on to the attached recorders. nextKey_ splits the script, kept sorted by
// unit, into delivered and waiting keys. Keys due at a unit enter the buffer before the recorders
// hear of that unit.
ScriptedHost::ScriptedHost(KeyBuffer& keys, KeyScript script)
    : keys_(keys), script_(std::move(script)) {
  // A script is usually written in order: only the keys after its first step back are sorted,
  // then merged in, keeping keys of the same unit in the order given.
  const auto earlier = [](const ScriptedKey& a, const ScriptedKey& b) { return a.unit < b.unit; };
  const auto unsorted = std::is_sorted_until(script_.begin(), script_.end(), earlier);
  if (unsorted != script_.end()) {
    std::stable_sort(unsorted, script_.end(), earlier);
    std::inplace_merge(script_.begin(), unsorted, script_.end(), earlier);
  }
  deliverKeysUpTo(0);
}

void ScriptedHost::script(const ScriptedKey& key) {
  // Searching only the waiting keys keeps nextKey_ at the same boundary. With keys for units 5, 5
  // and 9 waiting, a new one for 5 goes in just before the 9.
  const auto undelivered = script_.begin() + static_cast<std::ptrdiff_t>(nextKey_);
  const auto later =
      std::upper_bound(undelivered, script_.end(), key.unit,
                       [](Unit unit, const ScriptedKey& scripted) { return unit < scripted.unit; });
  script_.insert(later, key);
}

void ScriptedHost::advanceTo(Unit unit) {
  deliverKeysUpTo(unit);
  for (Host* recorder : recorders_) recorder->advanceTo(unit);
}

void ScriptedHost::soundStarted(Unit unit, const ToneEntry& entry) {
  soundEvents_.push_back({unit, entry});
  for (Host* recorder : recorders_) recorder->soundStarted(unit, entry);
}

void ScriptedHost::soundStopped(Unit unit) {
  soundEvents_.push_back({unit, std::nullopt});
  for (Host* recorder : recorders_) recorder->soundStopped(unit);
}

void ScriptedHost::linePrinted(Unit unit, std::string_view line) {
  for (Host* recorder : recorders_) recorder->linePrinted(unit, line);
}

void ScriptedHost::deliverKeysUpTo(Unit unit) {
  // A jump over several units delivers every key in between, each stamped with its own unit.
  for (; nextKey_ < script_.size() && script_[nextKey_].unit <= unit; ++nextKey_) {
    const ScriptedKey& scripted = script_[nextKey_];
    if (scripted.key.modifierOnly) {
      keys_.keyDown(scripted.unit);
    } else {
      keys_.press(scripted.key.press, scripted.unit);
    }
  }
}

}  // namespace turfo
