// SPDX-License-Identifier: GPL-2.0-or-later
// Where each key of the live player's keyboard goes: to the player or to the show.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/live/held_modifiers.h"
#include "platform/sdl/player_session.h"

namespace turfo {

// The player takes its own keys; every other key goes to the show, a modifier only once it
// is known not to begin a player key. Once the show has ended, any key of the show's closes.
class PlayerKeyboard {
 public:
  void keyWentDown(const SDL_KeyboardEvent& key, PlayerSession& session);
  void keyWentUp(const SDL_KeyboardEvent& key, PlayerSession& session);
  // The window no longer has the keyboard.
  void lost(PlayerSession& session);

 private:
  static void modifiersToShow(const std::vector<PcKey>& modifiers, PlayerSession& session);

  HeldModifiers held_;
};

}  // namespace turfo
