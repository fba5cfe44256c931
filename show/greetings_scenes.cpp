// SPDX-License-Identifier: GPL-2.0-or-later
// Greetings to 24 names, scrolled right to left over the road frames on pages 3 to 6.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "show/show.h"

namespace turfo {

namespace {

// Each name carries four trailing blanks: a frame page is visited every fourth frame, by
// which time the name has moved four columns left, and the blanks wipe what it left there.
constexpr std::array<std::string_view, 24> kGreetingNames{
    "OBUN    ",        "ZEBNO    ",   "KELVOX    ",      "SNORKELBLIP    ", "WUMPAX    ",
    "TRIZZLE    ",     "MOPPLEX    ", "QUADROFUNKS    ", "BRISKETMOON    ", "FLANGOID    ",
    "GLOBBERWISP    ", "ZOOK    ",    "PABLUX    ",      "NUBBO    ",       "ORBL    ",
    "FRIMBO    ",      "QUELPH    ",  "MOX DUBS    ",    "URGO    ",        "SKWEEL    ",
    "BEAN&TOASTY    ", "PIFF    ",    "GOLMUNK    ",     "TWONKULATE    ",
};

constexpr Single kStartColumn = 25;
// The frames cycle through pages 3 to 6; page 7, drawn with them, is only blanked.
constexpr Single kFirstFramePage = 3;
constexpr Single kLastPrerenderedPage = 7;
constexpr std::string_view kBlankedRow = "              ";

}  // namespace

void Show::initGreetings() {
  static_assert(kGreetingNames.size() == kGreetingCount);
  // The script's table has an unused entry before the first name and one after the last:
  // their rows still take the first and the last of its 26 random values.
  r();
  for (std::size_t i = 0; i < kGreetingCount; ++i) {
    const double row = r();
    state_.greetings[i] = {std::string(kGreetingNames[i]), kStartColumn, single(4.0 * row + 1.0)};
  }
  r();
}

void Show::greetingsScene() {
  Single scrollPage = kFirstFramePage;
  Single sweepFrequency = 50;
  bool sweepFalling = false;
  std::size_t current = 0;
  while (true) {
    if (spacePressed()) return;
    display_.showPage(integer(scrollPage));
    scrollPage = single(scrollPage + 1.0);
    if (scrollPage == kLastPrerenderedPage) scrollPage = kFirstFramePage;
    Greeting& greeting = state_.greetings[current];
    display_.locate(integer(greeting.row), integer(greeting.column));
    const double hue = r();
    display_.setColour(integer(7.0 * hue + 8.0));
    display_.printText(greeting.name);
    tone(sweepFrequency, 1);
    // The sweep turns once it has passed 1000 Hz going up or 100 Hz going down.
    sweepFrequency = single(sweepFrequency + (sweepFalling ? -10.0 : 10.0));
    if (sweepFrequency > 1000) sweepFalling = true;
    if (sweepFrequency < 100) sweepFalling = false;
    greeting.column = single(greeting.column - 1.0);
    if (greeting.column == 0) {
      // Every print before ended with a line break, so each page's cursor is in column 1.
      countedLoop(kFirstFramePage, kLastPrerenderedPage, 1, [&](Single page) {
        display_.showPage(integer(page));
        display_.locate(integer(greeting.row));
        display_.printText(kBlankedRow);
      });
      ++current;
    }
    if (current == kGreetingCount) return;
  }
}

}  // namespace turfo
