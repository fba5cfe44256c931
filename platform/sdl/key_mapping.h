// SPDX-License-Identifier: GPL-2.0-or-later
// SDL key events as the show sees them.
#pragma once

#include <SDL.h>

#include <optional>
#include <span>

#include "support/key_buffer.h"
#include "support/pc_keys.h"

namespace turfo {

// What a key going down gives the show: the press that enters the key buffer, or nothing for
// a key that produces no entry (a modifier alone, a key the keyboard gives no code), which
// still counts as a key-down.
std::optional<KeyPress> keyPressFor(const SDL_Keysym& key);

// The PC key at SDL's place (scancode), if the show's keyboard has one there.
std::optional<PcKey> pcKeyAt(SDL_Scancode place);

// Ctrl, Shift, Alt, the locks and the like: keys that change what others type and make no
// entry of their own.
bool isModifier(const SDL_Keysym& key);

// Where SDL's keys are on the PC keyboard, by their place (scancode).
std::span<const HostKeyName<SDL_Scancode>> sdlKeyPlaces();

// The keys the player claims for itself; the show never sees them.
enum class PlayerKey {
  None,  // not the player's: the key goes to the show
  ToggleFullscreen,
  LeaveFullscreen,
  Pause,
  Quit,
  SavePicture,
  NextScene,
  PreviousScene,
  ToggleMute,
  VolumeUp,
  VolumeDown,
  ShowKeys,
};

// F11 and Alt+Enter toggle fullscreen, Escape leaves it (in a window it is the show's), Pause
// and Ctrl+P pause, Ctrl+Q and Ctrl+W quit, F12 saves the picture, Ctrl+Right and Ctrl+Left
// jump between scenes, Ctrl+M and the keyboard's mute key mute, Ctrl+Up and Ctrl+Down and the
// keyboard's volume keys change the volume, F1 lists the keys (the show takes no function
// key). Letters are taken from the user's layout.
PlayerKey playerKeyFor(const SDL_Keysym& key, bool fullscreen);

}  // namespace turfo
