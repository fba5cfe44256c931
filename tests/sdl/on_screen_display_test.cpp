// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/on_screen_display.h"

#include <gtest/gtest.h>

#include "platform/sdl/message_text.h"

namespace turfo {
namespace {

using Lines = std::vector<std::string>;

// The test passes every time in itself, so nothing here waits on a real clock.
TEST(OnScreenDisplay, ABriefMessageGoesByItselfAndUncoversTheStandingOne) {
  OnScreenDisplay display;
  display.setStanding({"Press any key to close"});
  display.show({"Saved"}, 1000, 500);
  EXPECT_EQ(display.linesAt(1000), Lines{"Saved"});
  // The answer is a point in time, not a remaining span: shown at 1000 for 500 gives 1500.
  EXPECT_EQ(display.changesAt(1000), 1500);
  // The end is exclusive: at 1500 itself the brief message is already gone.
  EXPECT_EQ(display.linesAt(1500), Lines{"Press any key to close"});
  // A standing message has no end of its own, so no further change is announced.
  EXPECT_EQ(display.changesAt(1500), std::nullopt);
  display.setStanding({});
  EXPECT_TRUE(display.linesAt(2000).empty());
}

TEST(OnScreenDisplay, AMessageForUntilAKeyGoesWithTheKeyOnly) {
  OnScreenDisplay display;
  display.showUntilKey({"F1", "keys"});
  // A time this far ahead stands for no time limit at all.
  EXPECT_EQ(display.linesAt(1'000'000'000'000), (Lines{"F1", "keys"}));
  EXPECT_EQ(display.changesAt(0), std::nullopt);
  display.keyPressed();
  EXPECT_TRUE(display.linesAt(0).empty());
  // A key does not cut a brief message short; a new message replaces it.
  display.show({"Paused"}, 0);
  // The message was shown at 0 with the default duration, so it must outlast both this key and
  // time 1.
  display.keyPressed();
  EXPECT_EQ(display.linesAt(1), Lines{"Paused"});
  display.show({"Playing"}, 1);
  EXPECT_EQ(display.linesAt(2), Lines{"Playing"});
}

TEST(MessageText, LinesBreakAtSpacesAndFitTheColumns) {
  // The space at a break is dropped. The second line has 34 characters and "keys" would make it
  // 39, so the default width lies between.
  EXPECT_EQ(
      wrapped("Space is part of the show - Pause pauses, Ctrl+Q quits, F1 lists the keys"),
      (Lines{"Space is part of the show - Pause", "pauses, Ctrl+Q quits, F1 lists the", "keys"}));
  const std::string path(50, 'x');
  // A word longer than the line starts on a new one, leaving 17 columns after "in " unused, and is
  // then cut: 50 = 20 + 20 + 10.
  EXPECT_EQ(wrapped("in " + path, 20),
            (Lines{"in", std::string(20, 'x'), std::string(20, 'x'), std::string(10, 'x')}));
  EXPECT_TRUE(wrapped("").empty());
}

TEST(MessageText, GlyphsAreDrawnInCellsOfEightPixels) {
  const TextMask mask = textMask({"A", "Saved"});
  // The longest line sets the width for all lines: "Saved" has five characters.
  EXPECT_EQ(mask.width, 5 * kGlyphSize);
  EXPECT_EQ(mask.height, 2 * kGlyphSize);
  // Counts the drawn pixels of one character cell; the mask is stored row by row, so pixel (x, y)
  // is at y * width + x.
  const auto drawnIn = [&mask](int column, int row) {
    int count = 0;
    for (int y = row * kGlyphSize; y < (row + 1) * kGlyphSize; ++y) {
      for (int x = column * kGlyphSize; x < (column + 1) * kGlyphSize; ++x) {
        count += mask.drawn[static_cast<std::size_t>(y * mask.width + x)] ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(drawnIn(0, 0), 8);  // the A
  EXPECT_EQ(drawnIn(1, 0), 0);  // nothing after the first line's end
  EXPECT_GT(drawnIn(4, 1), 8);  // the d
  EXPECT_TRUE(textMask({}).drawn.empty());
}

}  // namespace
}  // namespace turfo
