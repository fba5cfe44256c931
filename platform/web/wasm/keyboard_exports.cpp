// SPDX-License-Identifier: GPL-2.0-or-later
// The page's keys for the live show: the keyboard's, whose modifiers are held back until it is
// known whether they begin a key of the player's, and the page's own (the Space button, a tap
// on the picture).
#include <emscripten/emscripten.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/live/held_modifiers.h"
#include "platform/web/browser_keys.h"
#include "platform/web/wasm/live_run.h"

// The page's record of the keys handed to the live show (its checks read it), in
// platform/web/site/page.js.
// NOLINTBEGIN
EM_JS(void, turfo_page_key_handed, (const char* code, int length),
      { Module.turfoPage.keyHanded(UTF8ToString(code, length)); });
// NOLINTEND

namespace {

// Held for the whole page, as the keyboard is: a modifier may go down during one run and be let
// go in the next.
turfo::HeldModifiers held;

std::string_view text(const char* at, int length) {
  return {at, static_cast<std::size_t>(length)};
}

void handToShow(std::string_view code, std::optional<turfo::KeyPress> press) {
  turfo::BrowserHost* const host = turfo::runningHost();
  if (host == nullptr) return;
  host->keyWentDown(press);
  turfo_page_key_handed(code.data(), static_cast<int>(code.size()));
}

// The record names a modifier by the browser's name of its place.
void modifiersToShow(const std::vector<turfo::PcKey>& modifiers) {
  for (const turfo::PcKey modifier : modifiers) {
    handToShow(turfo::browserCodeOf(modifier).value_or(""), turfo::plainPress(modifier));
  }
}

// A key going down, with its code and key as UTF-8 of the given lengths and whether Ctrl or
// Alt is held.
turfo::BrowserKey browserKey(const char* code, int codeLength, const char* key, int keyLength,
                             bool control, bool alt) {
  return {text(code, codeLength), text(key, keyLength), control, alt};
}

}  // namespace

extern "C" {

// A key of the page's own for the show (the Space button, a tap on the picture), with its code
// and key: a plain key, which the keyboard's held modifiers have nothing to do with.
EMSCRIPTEN_KEEPALIVE void turfo_live_key(const char* code, int codeLength, const char* key,
                                         int keyLength) {
  const turfo::BrowserKey pressed = browserKey(code, codeLength, key, keyLength, false, false);
  handToShow(pressed.code, turfo::keyPressFor(pressed));
}

// A key of the keyboard's that is not the player's nor the page's: the show's, after the
// modifiers held, unless it toggles fullscreen (true), which keeps them from the show.
EMSCRIPTEN_KEEPALIVE bool turfo_live_keyboard_key(const char* code, int codeLength, const char* key,
                                                  int keyLength, bool control, bool alt) {
  const turfo::BrowserKey pressed = browserKey(code, codeLength, key, keyLength, control, alt);
  if (turfo::togglesFullscreen(pressed)) {
    held.claimedByPlayer();
    return true;
  }
  modifiersToShow(held.passedToShow());
  handToShow(pressed.code, turfo::keyPressFor(pressed));
  return false;
}

// A key (its code) went down: whether it is a modifier held until it is known whose it is;
// any other key is for turfo_live_keyboard_key.
EMSCRIPTEN_KEEPALIVE bool turfo_live_modifier_down(const char* code, int codeLength) {
  const std::optional<turfo::PcKey> place = turfo::pcKeyAt(text(code, codeLength));
  return place && held.pressed(*place);
}

// A key was let go: a modifier held is the show's now if nothing came while it was held.
EMSCRIPTEN_KEEPALIVE void turfo_live_modifier_up(const char* code, int codeLength) {
  const std::optional<turfo::PcKey> place = turfo::pcKeyAt(text(code, codeLength));
  if (place && held.released(*place)) modifiersToShow({*place});
}

// A key of the player's or of the page's (Tab, a control's key): the modifiers held now never
// reach the show.
EMSCRIPTEN_KEEPALIVE void turfo_live_keys_claimed() {
  held.claimedByPlayer();
}

// The page lost the keyboard, so no release may come: what is held goes to the show now.
EMSCRIPTEN_KEEPALIVE void turfo_live_keyboard_lost() {
  modifiersToShow(held.keyboardLost());
}

}  // extern "C"
