// SPDX-License-Identifier: GPL-2.0-or-later
// Modifier keys held back from the show until it is known whether they begin a player key.
#pragma once

#include <vector>

#include "support/pc_keys.h"

namespace turfo {

// For the show a modifier going down is a key-down that ends a pause, but it may be the start
// of one of the player's own keys (Ctrl+P, Alt+Enter, Shift+F12). So a modifier reaches the
// show only once it is known to be the show's: when a key of the show's comes while it is held
// (the modifier first), or at its release when nothing came meanwhile. A player key that comes
// while it is held keeps it from the show for good. The show thus sees what the same keyboard
// gives without the player's keys, the lone modifier at its release rather than its press.
// Every live host keeps its modifiers here, by their place on the PC keyboard; handing one to
// the show is the host's (a modifier makes no entry in the key buffer, only a key-down).
// Only Shift, Ctrl, Alt and Meta are held: the locks and the rest begin no player key, so they
// are the show's as they go down.
class HeldModifiers {
 public:
  // A key went down: whether it is a modifier now held.
  [[nodiscard]] bool pressed(PcKey key);
  // A player key: the modifiers held now never reach the show.
  void claimedByPlayer();
  // A key of the show's: the held modifiers that go to the show before it, in press order.
  std::vector<PcKey> passedToShow();
  // A modifier was let go: whether it goes to the show now.
  bool released(PcKey modifier);
  // The host lost the keyboard, so releases may never come: the held modifiers that go to the
  // show now.
  std::vector<PcKey> keyboardLost();

 private:
  struct Held {
    PcKey modifier;
    bool decided;  // passed to the show or claimed by the player
  };
  std::vector<PcKey> decideAll();
  std::vector<Held>::iterator find(PcKey modifier);

  std::vector<Held> held_;
};

}  // namespace turfo
