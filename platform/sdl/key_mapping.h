// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <optional>

#include "support/key_buffer.h"

namespace turfo {

// What a key going down gives the show: the press that enters the key buffer, or nothing for
// a key that produces no entry (a modifier alone, a key the keyboard gives no code), which
// still counts as a key-down.
std::optional<KeyPress> keyPressFor(const SDL_Keysym& key);

// F11 and Alt+Enter switch between a window and the full screen; the show never sees them.
bool togglesFullscreen(const SDL_Keysym& key);

}  // namespace turfo
