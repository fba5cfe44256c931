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
constexpr Single kPastLastGreeting = 25;
constexpr std::string_view kBlankedRow = "              ";

std::size_t slot(Single index) {
  return static_cast<std::size_t>(integer(index));
}

}  // namespace

void Show::initGreetings() {
  GreetingTable& table = state_.greetings;
  for (std::size_t i = 0; i < kGreetingNames.size(); ++i) {
    table.greetingName[i + 1] = std::string(kGreetingNames[i]);
  }
  countedLoop(0, kGreetingSlots - 1, 1, [&](Single i) {
    table.greetingColumn[slot(i)] = kStartColumn;
    table.greetingRow[slot(i)] = single(4.0 * r() + 1.0);
  });
}

void Show::greetingsScene() {
  GreetingTable& table = state_.greetings;
  Single scrollPage = kFirstFramePage;
  Single sweepFrequency = 50;
  Single sweepFalling = 0;
  Single currentGreeting = 1;
  while (true) {
    if (spacePressed()) return;
    display_.setScreen(ScreenMode::Graphics320, std::nullopt, integer(scrollPage));
    scrollPage = single(scrollPage + 1.0);
    if (scrollPage == kLastPrerenderedPage) scrollPage = kFirstFramePage;
    const std::size_t c = slot(currentGreeting);
    display_.locate(integer(table.greetingRow[c]), integer(table.greetingColumn[c]));
    const double hue = r();
    display_.setColour(integer(7.0 * hue + 8.0));
    display_.printText(table.greetingName[c]);
    tone(sweepFrequency, 1);
    // Four tests in a row, each on what the one before left.
    if (sweepFalling == 0) sweepFrequency = single(sweepFrequency + 10.0);
    if (sweepFalling == 1) sweepFrequency = single(sweepFrequency - 10.0);
    if (sweepFrequency > 1000) sweepFalling = 1;
    if (sweepFrequency < 100) sweepFalling = 0;
    table.greetingColumn[c] = single(table.greetingColumn[c] - 1.0);
    if (table.greetingColumn[c] == 0) {
      // Every print before ended with a line break, so each page's cursor is in column 1.
      countedLoop(kFirstFramePage, kLastPrerenderedPage, 1, [&](Single page) {
        display_.setScreen(ScreenMode::Graphics320, std::nullopt, integer(page));
        display_.locate(integer(table.greetingRow[c]));
        display_.printText(kBlankedRow);
      });
      currentGreeting = single(currentGreeting + 1.0);
    }
    if (currentGreeting == kPastLastGreeting) return;
  }
}

}  // namespace turfo
