// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string_view>

#include "display/display.h"
#include "display/private/glyphs.h"
#include "display/screen_image.h"
#include "tests/display/page_pixels.h"

namespace turfo {
namespace {

using testing::graphicsDisplay;

// The image holds three bytes per pixel, row by row, in the order red, green, blue. They are
// packed as 0xRRGGBB, so expected colours can be written as hex constants.
std::uint32_t rgbAt(const RgbImage& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return (std::uint32_t{image.rgb[at]} << 16) | (std::uint32_t{image.rgb[at + 1]} << 8) |
         image.rgb[at + 2];
}

// Code 219, which lights all 64 pixels of its 8 by 8 cell.
constexpr std::string_view kFullBlock = "\xDB";

TEST(ScreenImage, ConsoleIsBlack) {
  // A display on which setScreen was never called still yields a full-size image, all zero.
  const RgbImage image = screenImage(Display{});
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  EXPECT_EQ(image.rgb, std::vector<std::uint8_t>(320 * 200 * 3, 0));
}

TEST(ScreenImage, ZeroPixelsShowTheBackgroundOnEveryVisiblePage) {
  Display display = graphicsDisplay();
  display.setColour(4);
  display.printText(kFullBlock, false);  // pixels (0..7, 0..7) become 4
  RgbImage image = screenImage(display);
  ASSERT_EQ(image.rgb.size(), 320u * 200u * 3u);
  EXPECT_EQ(rgbAt(image, 0, 0), 0xAA0000u);
  EXPECT_EQ(rgbAt(image, 8, 0), 0x000000u);

  // Changes only the background. Pixels that are 0 now show as colour 9 although nothing was drawn
  // again, while the block keeps its 4.
  display.setColour({}, 9);
  image = screenImage(display);
  EXPECT_EQ(rgbAt(image, 0, 0), 0xAA0000u);
  EXPECT_EQ(rgbAt(image, 8, 0), 0x5555FFu);
  EXPECT_EQ(rgbAt(image, 319, 199), 0x5555FFu);

  // Naming only the active page moves the visible page along with it. The background colour still
  // applies there.
  display.setScreen({}, {}, 1);
  image = screenImage(display);
  EXPECT_EQ(rgbAt(image, 0, 0), 0x5555FFu);  // page 1 is blank
}

TEST(ScreenImage, ShowsTheVisiblePageNotTheActiveOne) {
  Display display = graphicsDisplay();
  // Page 2 is active and page 5 visible, so the block printed next must not show in the image.
  display.setScreen({}, {}, 2, 5);
  display.printText(kFullBlock, false);
  EXPECT_EQ(rgbAt(screenImage(display), 0, 0), 0x000000u);
  display.setScreen({}, {}, 5);
  display.setColour(14);
  display.printText(kFullBlock, false);
  EXPECT_EQ(rgbAt(screenImage(display), 0, 0), 0xFFFF55u);
}

TEST(ScreenImage, Text40CellsThroughTheTallFont) {
  Display display = graphicsDisplay();
  display.setScreen(ScreenMode::Text40);
  // Row 11 starts at y = (11 - 1) * 16 = 160, the offset used in the loop below.
  display.locate(11, 1);
  display.setColour(14, 1);
  display.printText("A", false);
  const RgbImage image = screenImage(display);
  EXPECT_EQ(image.width, 320);
  // With 16-pixel cells the image is 400 high, twice the height of the graphics image.
  EXPECT_EQ(image.height, 400);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The top bit of a glyph row is its leftmost pixel, so the mask moves right with x. Set bits
      // take the foreground 14, clear ones the background 1.
      const bool set = (kGlyphs8x16['A'][static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      EXPECT_EQ(rgbAt(image, x, 160 + y), set ? 0xFFFF55u : 0x0000AAu) << x << " " << y;
    }
  }
  EXPECT_EQ(rgbAt(image, 8, 160), 0x000000u);  // untouched cells are light grey on black
}

}  // namespace
}  // namespace turfo
