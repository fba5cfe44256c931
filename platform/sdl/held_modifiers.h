// SPDX-License-Identifier: GPL-2.0-or-later
// Modifier keys held back from the show until it is known whether they begin a player key.
#pragma once

#include <SDL.h>

#include <vector>

namespace turfo {

// For the show a modifier going down is a key-down that ends a pause, but it may be the start
// of one of the player's own keys (Ctrl+P, Alt+Enter, Shift+F12). So a modifier reaches the
// show only once it is known to be the show's: when a key of the show's comes while it is held
// (the modifier first), or at its release when nothing came meanwhile. A player key that comes
// while it is held keeps it from the show for good. The show thus sees what the same keyboard
// gives without the player's keys, the lone modifier at its release rather than its press.
class HeldModifiers {
 public:
  void pressed(SDL_Scancode modifier);
  // A player key: the modifiers held now never reach the show.
  void claimedByPlayer();
  // A key of the show's: how many held modifiers go to the show before it.
  int passedToShow();
  // A modifier was let go: whether it goes to the show now.
  bool released(SDL_Scancode modifier);
  // The window lost the keyboard, so releases may never come: how many held modifiers go to
  // the show now.
  int keyboardLost();

 private:
  struct Held {
    SDL_Scancode modifier;
    bool decided;  // passed to the show or claimed by the player
  };
  int decideAll();

  std::vector<Held> held_;
};

}  // namespace turfo
