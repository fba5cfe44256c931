// SPDX-License-Identifier: GPL-2.0-or-later
// Browser key events as the show sees them.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "support/key_buffer.h"
#include "support/pc_keys.h"

namespace turfo {

// A key going down in the browser, as its keyboard event names it: `code` the key's place on
// the keyboard (KeyboardEvent.code), `key` what it types in the user's layout
// (KeyboardEvent.key), and whether Ctrl or Alt is held.
struct BrowserKey {
  std::string_view code;
  std::string_view key;
  bool control = false;
  bool alt = false;
};

// What the key gives the show, the same character and PC key code as the live player's
// keyboard: nothing for a key that makes no entry in the key buffer (a modifier alone, a key
// with neither code nor character), which still counts as a key-down.
std::optional<KeyPress> keyPressFor(const BrowserKey& key);

// Where the browser's keys are on the PC keyboard, by their place (KeyboardEvent.code).
std::span<const HostKeyName<std::string_view>> browserKeyPlaces();

// The PC key at the browser's place `code`, if the show's keyboard has one there.
std::optional<PcKey> pcKeyAt(std::string_view code);

// The browser's place (KeyboardEvent.code) of the PC key `key`, if it has one: the name
// browsers report now where older ones had another (the Meta keys).
std::optional<std::string_view> browserCodeOf(PcKey key);

// F11 and Alt+Enter switch the page between a window and the full screen, as in the live
// player; the show never sees them.
bool togglesFullscreen(const BrowserKey& key);

}  // namespace turfo
