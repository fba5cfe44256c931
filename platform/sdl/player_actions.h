// SPDX-License-Identifier: GPL-2.0-or-later
// What the player's own keys do.
#pragma once

#include "platform/sdl/key_mapping.h"
#include "platform/sdl/player_session.h"

namespace turfo {

void perform(PlayerKey key, PlayerSession& session);

}  // namespace turfo
