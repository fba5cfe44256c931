// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_keyboard.h"

#include "platform/sdl/key_mapping.h"
#include "platform/sdl/player_actions.h"

namespace turfo {

// Sorts key events between the player and the show. Keys the player claims go to perform; a
// modifier is held back in held_ until another key, its release or the loss of the keyboard
// settles whose it is. Modifiers that turn out to be the show's are sent before the key pressed
// with them.
void PlayerKeyboard::keyWentDown(const SDL_KeyboardEvent& key, PlayerSession& session) {
  if (key.repeat != 0) return;
  const PlayerKey claim = playerKeyFor(key.keysym, session.presenter.fullscreen());
  const bool modifier = isModifier(key.keysym);
  if (!modifier) session.messages.keyPressed();
  // Other player keys still work over the final picture, so a scene jump can start the show again.
  if (session.holding && (claim == PlayerKey::None || claim == PlayerKey::Pause)) {
    // Any key but a modifier (which may begin a player key) closes the final picture.
    session.quit = claim == PlayerKey::Pause || keyPressFor(key.keysym).has_value();
    return;
  }
  if (claim != PlayerKey::None) {
    // The modifiers held for this key are settled as the player's before it acts.
    held_.claimedByPlayer();
    perform(claim, session);
    return;
  }
  const std::optional<PcKey> place = pcKeyAt(key.keysym.scancode);
  if (place && held_.pressed(*place)) return;
  modifiersToShow(held_.passedToShow(), session);
  session.run->host.keyWentDown(keyPressFor(key.keysym));
}

void PlayerKeyboard::keyWentUp(const SDL_KeyboardEvent& key, PlayerSession& session) {
  const std::optional<PcKey> released = pcKeyAt(key.keysym.scancode);
  // A modifier pressed and released alone reaches the show here, as a key press.
  if (released && held_.released(*released)) modifiersToShow({*released}, session);
}

void PlayerKeyboard::lost(PlayerSession& session) {
  modifiersToShow(held_.keyboardLost(), session);
}

void PlayerKeyboard::modifiersToShow(const std::vector<PcKey>& modifiers, PlayerSession& session) {
  for (const PcKey modifier : modifiers) session.run->host.keyWentDown(plainPress(modifier));
}

}  // namespace turfo
