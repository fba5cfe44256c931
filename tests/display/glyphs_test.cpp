// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "display/private/glyphs.h"

namespace turfo {
namespace {

// Each byte is one row of eight pixels, so the set bits of all rows add up to the lit pixels. Rows
// is deduced from the table entry, 8 or 16, which lets one function serve both fonts.
template <std::size_t Rows>
int litPixels(const std::array<std::uint8_t, Rows>& glyph) {
  int count = 0;
  for (const std::uint8_t row : glyph) count += __builtin_popcount(row);
  return count;
}

TEST(Glyphs, FullBlockFillsTheWholeCell) {
  EXPECT_EQ(litPixels(kGlyphs8x8[219]), 64);
  EXPECT_EQ(litPixels(kGlyphs8x16[219]), 128);
}

TEST(Glyphs, BlanksAreEmpty) {
  // These three codes are the ones left out of the test for visible drawings below.
  for (const int code : {0, 32, 255}) {
    EXPECT_EQ(litPixels(kGlyphs8x8[static_cast<std::size_t>(code)]), 0) << code;
    EXPECT_EQ(litPixels(kGlyphs8x16[static_cast<std::size_t>(code)]), 0) << code;
  }
}

// Every other code has a drawing in both fonts, taken from a font or drawn by hand.
TEST(Glyphs, EveryVisibleCodeHasADrawing) {
  for (int code = 1; code < 255; ++code) {
    // Codes 0 and 255 are excluded by the loop bounds; the space lies inside them and has to be
    // skipped by hand.
    if (code == 32) continue;
    EXPECT_GT(litPixels(kGlyphs8x8[static_cast<std::size_t>(code)]), 0) << code;
    EXPECT_GT(litPixels(kGlyphs8x16[static_cast<std::size_t>(code)]), 0) << code;
  }
}

TEST(Glyphs, DistinctCharactersLookDistinct) {
  // Codes above 127 are written as numbers: as character literals they may be negative where char
  // is signed, and the cast to std::size_t would then index far outside the tables.
  const std::pair<int, int> pairs[] = {{'A', 'B'}, {'O', '0'}, {'e', 130}, {'a', 132},
                                       {179, 186}, {224, 225}, {176, 177}, {'l', '1'}};
  for (const auto& [first, second] : pairs) {
    EXPECT_NE(kGlyphs8x8[static_cast<std::size_t>(first)],
              kGlyphs8x8[static_cast<std::size_t>(second)])
        << first << " " << second;
    EXPECT_NE(kGlyphs8x16[static_cast<std::size_t>(first)],
              kGlyphs8x16[static_cast<std::size_t>(second)])
        << first << " " << second;
  }
}

TEST(Glyphs, BoxDrawingLinesReachTheCellEdges) {
  // 196 is a horizontal line through the whole cell, 179 a vertical one.
  const auto& horizontal = kGlyphs8x8[196];
  // A row of 0xFF has all eight pixels set, so lines in neighbouring cells join without a gap.
  EXPECT_TRUE(std::find(horizontal.begin(), horizontal.end(), 0xFF) != horizontal.end());
  const auto& vertical = kGlyphs8x16[179];
  const std::uint8_t top = vertical[0];
  // Requiring the same non-zero byte in all 16 rows rules out both a break and a sideways step in
  // the line.
  EXPECT_TRUE(std::all_of(vertical.begin(), vertical.end(),
                          [top](std::uint8_t row) { return row == top && row != 0; }));
}

}  // namespace
}  // namespace turfo
