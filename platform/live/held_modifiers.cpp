// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/held_modifiers.h"

#include <algorithm>
#include <iterator>

namespace turfo {

namespace {

// The modifiers the player's keys are made with, in every host.
constexpr PcKey kPlayerKeyModifiers[] = {
    PcKey::LeftShift, PcKey::RightShift, PcKey::LeftControl, PcKey::RightControl,
    PcKey::LeftAlt,   PcKey::RightAlt,   PcKey::LeftMeta,    PcKey::RightMeta,
};

}  // namespace

bool HeldModifiers::pressed(PcKey key) {
  const PcKey* const last = std::end(kPlayerKeyModifiers);
  if (std::find(std::begin(kPlayerKeyModifiers), last, key) == last) return false;
  // A repeated key-down of a held modifier adds no second entry and leaves its decision standing.
  if (find(key) == held_.end()) held_.push_back({key, false});
  return true;
}

void HeldModifiers::claimedByPlayer() {
  decideAll();
}

std::vector<PcKey> HeldModifiers::passedToShow() {
  return decideAll();
}

// After Ctrl down, P claimed by the player, Ctrl up, this returns false; with nothing in between,
// true. A modifier not held here also gives false.
bool HeldModifiers::released(PcKey modifier) {
  const auto found = find(modifier);
  if (found == held_.end()) return false;
  const bool undecided = !found->decided;
  held_.erase(found);
  return undecided;
}

// The list is emptied even of decided entries, so a release that still comes later finds nothing
// and passes nothing on.
std::vector<PcKey> HeldModifiers::keyboardLost() {
  std::vector<PcKey> undecided = decideAll();
  held_.clear();
  return undecided;
}

std::vector<HeldModifiers::Held>::iterator HeldModifiers::find(PcKey modifier) {
  return std::find_if(held_.begin(), held_.end(),
                      [modifier](const Held& held) { return held.modifier == modifier; });
}

// Decided modifiers stay in the list until released, so each press is handed out at most once: a
// second show key under the same Shift gets an empty list.
std::vector<PcKey> HeldModifiers::decideAll() {
  std::vector<PcKey> undecided;
  for (Held& held : held_) {
    if (!held.decided) undecided.push_back(held.modifier);
    held.decided = true;
  }
  return undecided;
}

}  // namespace turfo
