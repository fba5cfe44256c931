// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/held_modifiers.h"

#include <algorithm>

namespace turfo {

// Lists the modifiers that are down, each marked once its fate is decided, so that one press is
// reported to the show at most once.
void HeldModifiers::pressed(SDL_Scancode modifier) {
  const bool alreadyHeld = std::ranges::any_of(
      held_, [modifier](const Held& held) { return held.modifier == modifier; });
  // A repeated press must not add a second entry, since a release removes just one.
  if (!alreadyHeld) held_.push_back({modifier, false});
}

void HeldModifiers::claimedByPlayer() {
  decideAll();
}

int HeldModifiers::passedToShow() {
  return decideAll();
}

bool HeldModifiers::released(SDL_Scancode modifier) {
  const auto found = std::ranges::find(held_, modifier, &Held::modifier);
  if (found == held_.end()) return false;
  const bool undecided = !found->decided;
  held_.erase(found);
  return undecided;
}

int HeldModifiers::keyboardLost() {
  const int undecided = decideAll();
  held_.clear();
  return undecided;
}

int HeldModifiers::decideAll() {
  // Counted before the loop marks them all, or the result would be 0.
  const auto undecided = std::ranges::count(held_, false, &Held::decided);
  for (Held& held : held_) held.decided = true;
  return static_cast<int>(undecided);
}

}  // namespace turfo
