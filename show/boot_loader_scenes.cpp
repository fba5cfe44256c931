// SPDX-License-Identifier: GPL-2.0-or-later
// The fake home-computer start-up screen, two commands typed into it with key clicks, the
// tape loader's messages, and the border flashing while the show "loads".

#include <array>
#include <optional>
#include <string_view>

#include "show/show.h"

namespace turfo {

namespace {

constexpr int kTextColumn = 5;
constexpr int kPauseFrequency = 19000;  // too high to hear: the typing's rests

// "\xDB" is the full block, the screen's cursor.
constexpr std::array<std::string_view, 7> kBootLines{
    " ",    "  **** MSDOS QBASIC V4.5 ****", "", " 640K RAM SYSTEM 523K BYTES FREE", "  ", "READY.",
    "\xDB",
};
static_assert(kBootLines[1].size() == 29 && kBootLines[3].size() == 32);

// One sound of the typing: a rest of `ticks` clock ticks, or a key click ending in
// `clickFrequency`.
struct TypingSound {
  enum class Kind { None, Rest, KeyClick };
  Kind kind = Kind::None;
  int clickFrequency = 0;
  Single ticks = 0;
};

constexpr TypingSound rest(Single ticks) {
  return {TypingSound::Kind::Rest, 0, ticks};
}
constexpr TypingSound click(int frequency) {
  return {TypingSound::Kind::KeyClick, frequency, 0};
}

// A text printed at column 5 of `row` (the current row when absent), then its sounds. An
// empty text prints nothing and moves nothing.
struct TypingStep {
  std::optional<int> row;
  std::string_view text;
  std::array<TypingSound, 4> sounds;
};

constexpr std::optional<int> kCurrentRow = std::nullopt;

// Every blank belongs to the texts: each one covers what the step before left on its row.
constexpr std::array<TypingStep, 19> kTyping{{
    {kCurrentRow, "", {rest(43), rest(1), click(58), rest(27)}},
    {10, "L\xDB", {click(58), rest(19)}},
    {10, "LO\xDB", {click(68), rest(14)}},
    {10, "LOA\xDB", {click(78), rest(22)}},
    {10, "LOAF\xDB", {click(48), rest(0.1f)}},
    {10, "LOAF ", {click(48), rest(0.1f)}},
    {11, "?SYNTAX ERRUR", {click(48), rest(1)}},
    {13, "READY.", {click(48), rest(16)}},
    {14, "\xDB", {click(58), rest(16)}},
    {14, "L\xDB", {click(58), rest(11)}},
    {14, "LO\xDB", {click(68), rest(9)}},
    {14, "LOA\xDB", {click(78), rest(8)}},
    {14, "LOAF\xDB", {click(48), rest(12)}},
    {14, "LOA\xDB  ", {click(68), rest(19)}},
    {14, "LOAD\xDB  ", {click(47), rest(18)}},
    {14, "LOAD   ", {click(47), rest(22)}},
    {kCurrentRow, "PRESS PLAY ON TAPE", {rest(20), rest(0.1f), rest(33)}},
    {15, "SEARCHING             ", {rest(0.1f), rest(44)}},
    {16, "FOUND TURFOMAXIMATIC    ", {rest(10), rest(0.1f)}},
}};
static_assert(kTyping[17].text.size() == 22 && kTyping[18].text.size() == 24);

// The whole page in the border colour with the inner screen blank over it.
void drawScreenFrame(Display& display, int borderColour) {
  display.fillBox(Point{0, 0}, Point{320, 200}, borderColour);
  display.fillBox(Point{30, 20}, Point{294, 180}, 0);
}

}  // namespace

void Show::drawBootScreen() {
  display_.showPage(0);
  display_.setColour(9, 1);
  drawScreenFrame(display_, 9);
  display_.locate(4, kTextColumn);
  for (std::string_view line : kBootLines) {
    display_.locate(std::nullopt, kTextColumn);
    display_.printText(line);
  }
}

void Show::bootLoaderScene() {
  drawBootScreen();
  for (const TypingStep& step : kTyping) {
    if (!step.text.empty()) {
      display_.locate(step.row, kTextColumn);
      display_.printText(step.text);
    }
    for (const TypingSound& sound : step.sounds) {
      switch (sound.kind) {
        case TypingSound::Kind::None:
          break;
        case TypingSound::Kind::Rest:
          tone(kPauseFrequency, sound.ticks);
          break;
        case TypingSound::Kind::KeyClick:
          keyClick(sound.clickFrequency);
          break;
      }
    }
  }
}

void Show::loadingFlashScene() {
  repeat(21, [&] {
    repeat(8, [&] {
      const int colour = integer(15.0 * r());
      drawScreenFrame(display_, colour);
      const double frequency = 170.0 * r() + 16000.0;
      tone(frequency, 0.2f);
    });
  });
}

}  // namespace turfo
