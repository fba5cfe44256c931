// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/held_modifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace turfo {
namespace {

// The modifiers of the sequences below, by the letter that names them.
constexpr struct {
  char name;
  PcKey key;
} kModifiers[] = {{'C', PcKey::LeftControl}, {'S', PcKey::LeftShift}, {'A', PcKey::LeftAlt},
                  {'M', PcKey::RightMeta},   {'L', PcKey::CapsLock},  {'N', PcKey::NumLock}};

PcKey modifierNamed(char name) {
  for (const auto& modifier : kModifiers) {
    if (modifier.name == name) return modifier.key;
  }
  ADD_FAILURE() << "no modifier " << name;
  return PcKey::LeftControl;
}

char nameOf(PcKey key) {
  for (const auto& modifier : kModifiers) {
    if (modifier.key == key) return modifier.name;
  }
  return '?';
}

std::string named(const std::vector<PcKey>& keys) {
  std::string names;
  for (const PcKey key : keys) names += nameOf(key);
  return names;
}

// Plays a sequence of key events as a host does and writes down what the show receives: the
// modifier's letter for each modifier key-down passed on, 'k' for a key of the show's. Events:
// C/S/A/M/L/N a modifier (Ctrl, Shift, Alt, Meta, Caps Lock, Num Lock) going down, c/s/a/m/l/n
// its release, p a player key, k a show key, x the keyboard lost. A key that is not held goes
// to the show at once, after the modifiers held.
std::string showSees(std::string_view events) {
  HeldModifiers held;
  std::string seen;
  for (const char event : events) {
    switch (event) {
      case 'C':
      case 'S':
      case 'A':
      case 'M':
      case 'L':
      case 'N':
        if (!held.pressed(modifierNamed(event))) seen += named(held.passedToShow()) + event;
        break;
      case 'c':
      case 's':
      case 'a':
      case 'm':
      case 'l':
      case 'n': {
        const char name = static_cast<char>(event - 'a' + 'A');
        if (held.released(modifierNamed(name))) seen += name;
        break;
      }
      case 'p':
        held.claimedByPlayer();
        break;
      case 'k':
        seen += named(held.passedToShow()) + 'k';
        break;
      case 'x':
        seen += named(held.keyboardLost());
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
      {"Cc", "C"},       // Ctrl alone, at its release
      {"Ss", "S"},       // Shift alone
      {"Aa", "A"},       // Alt alone
      {"Cppc", ""},      // Ctrl+P twice: pause and resume
      {"Apapa", ""},     // Alt+Enter twice, Alt let go in between
      {"Sps", ""},       // Shift+F12
      {"Sks", "Sk"},     // Shift+A: Shift first, then the letter
      {"Skpks", "Skk"},  // Shift+A, Shift+F12, Shift+B: Shift once, before the letter
      {"Cpkc", "k"},     // a player key keeps Ctrl out even if a show key follows
      {"SCkcs", "SCk"},  // Shift, Ctrl, a letter: both, in the order they went down
      {"CSscp", "SC"},   // Ctrl, Shift alone inside it, Ctrl let go: each at its release
      {"CSpsc", ""},     // Ctrl+Shift+F12
      {"CSspc", "S"},    // Shift let go before the player key: Shift was alone
      {"CCc", "C"},      // a repeated press of a held modifier counts once
      {"c", ""},         // a release whose press came before the host had the keyboard
      {"Cx", "C"},       // the keyboard lost with Ctrl held: it went down, the show sees it
      {"Cxc", "C"},      // and its late release adds nothing
      {"Cpx", ""},       // unless a player key claimed it
      {"CpSx", "S"},     // a modifier pressed after the player key is undecided again
      {"k", "k"},        // a show key alone
      {"Mm", "M"},       // Meta is held as the others are
      {"Mpm", ""},       // and kept from the show by a player key
      {"Lpl", "L"},      // a lock begins no player key: the show's as it goes down
      {"SLps", "SL"},    // after the modifiers held, which are then the show's
      {"LNln", "LN"},    // each lock at its press
  };
  for (const Case& c : cases) EXPECT_EQ(showSees(c.events), c.seen) << c.events;
}

}  // namespace
}  // namespace turfo
