// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/held_modifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace turfo {
namespace {

// Plays a sequence of key events and writes down what the show receives: one '+' per modifier
// key-down passed on, 'k' for a key of the show's. Events: C/S/A a modifier (Ctrl, Shift, Alt)
// going down, c/s/a its release, p a player key, k a show key, l the keyboard lost.
std::string showSees(std::string_view events) {
  HeldModifiers held;
  std::string seen;
  const auto modifier = [](char name) {
    switch (name) {
      case 'C':
      case 'c':
        return SDL_SCANCODE_LCTRL;
      case 'S':
      case 's':
        return SDL_SCANCODE_LSHIFT;
      default:
        return SDL_SCANCODE_LALT;
    }
  };
  for (const char event : events) {
    switch (event) {
      case 'C':
      case 'S':
      case 'A':
        held.pressed(modifier(event));
        break;
      case 'c':
      case 's':
      case 'a':
        if (held.released(modifier(event))) seen += '+';
        break;
      case 'p':
        held.claimedByPlayer();
        break;
      case 'k':
        seen += std::string(static_cast<std::size_t>(held.passedToShow()), '+') + 'k';
        break;
      case 'l':
        seen += std::string(static_cast<std::size_t>(held.keyboardLost()), '+');
        break;
      default:
        ADD_FAILURE() << "unknown event " << event;
    }
  }
  return seen;
}

TEST(HeldModifiers, TheShowSeesTheKeyboardWithoutThePlayersKeys) {
  struct Case {
    std::string_view events;
    std::string_view seen;
  };
  const Case cases[] = {
      {"Cc", "+"},       // Ctrl alone, at its release
      {"Ss", "+"},       // Shift alone
      {"Aa", "+"},       // Alt alone
      {"Cppc", ""},      // Ctrl+P twice: pause and resume
      {"Apapa", ""},     // Alt+Enter twice, Alt let go in between
      {"Sps", ""},       // Shift+F12
      {"Sks", "+k"},     // Shift+A: Shift first, then the letter
      {"Skpks", "+kk"},  // Shift+A, Shift+F12, Shift+B: Shift once, before the letter
      {"Cpkc", "k"},     // a player key keeps Ctrl out even if a show key follows
      {"CSscp", "++"},   // Ctrl, Shift alone inside it, Ctrl let go: both
      {"CSpsc", ""},     // Ctrl+Shift+F12
      {"CSspc", "+"},    // Shift let go before the player key: Shift was alone
      {"CCc", "+"},      // a repeated press of a held modifier counts once
      {"c", ""},         // a release whose press came before the window had the keyboard
      {"Cl", "+"},       // the keyboard lost with Ctrl held: it went down, the show sees it
      {"Clc", "+"},      // and its late release adds nothing
      {"Cpl", ""},       // unless a player key claimed it
      {"k", "k"},        // a show key alone
  };
  for (const Case& c : cases) EXPECT_EQ(showSees(c.events), c.seen) << c.events;
}

}  // namespace
}  // namespace turfo
