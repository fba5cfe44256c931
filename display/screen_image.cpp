// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/screen_image.h"

#include "display/private/glyphs.h"

namespace turfo {

// Builds a fresh RGB image of what the display shows, choosing the path by its mode. A graphics
// page is translated pixel for pixel through a palette whose entry 0 follows the background
// colour, while text cells are expanded through the font and take their colours straight from the
// standard table. Both paths write three bytes per pixel into an image that starts out black, and
// the console mode returns that black image as it is.
const std::array<std::uint32_t, 16> kStandardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int kGlyphHeight = 16;
constexpr int kCellWidth = 8;

void putRgb(std::uint8_t* out, std::uint32_t colour) {
  out[0] = static_cast<std::uint8_t>(colour >> 16);
  out[1] = static_cast<std::uint8_t>(colour >> 8);
  out[2] = static_cast<std::uint8_t>(colour);
}

// The vector's elements start at zero, which is black. Casting the width first makes the whole
// product std::size_t.
RgbImage blankImage(int width, int height) {
  return RgbImage{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
}

RgbImage graphicsImage(const Display& display) {
  RgbImage image = blankImage(kScreenWidth, kScreenHeight);
  const std::array<std::uint32_t, 16> palette = graphicsPalette(display);
  std::uint8_t* out = image.rgb.data();
  for (const std::uint8_t pixel : display.page(display.visiblePage())) {
    putRgb(out, palette[pixel & 0x0F]);
    out += 3;
  }
  return image;
}

// Each cell through the 8x16 font in its own colours; the blink flag is shown steady.
RgbImage textImage(const Display& display) {
  constexpr int kWidth = kTextColumns * kCellWidth;
  RgbImage image = blankImage(kWidth, kTextRows * kGlyphHeight);
  const TextScreen& screen = display.textScreen();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = screen[static_cast<std::size_t>(row * kTextColumns + column)];
      const std::uint32_t ink = kStandardColours[cell.attribute & 0x0F];
      // The mask 0x07 leaves out the blink bit: attribute 0x9E gives ink 14 on paper 1.
      const std::uint32_t paper = kStandardColours[(cell.attribute >> 4) & 0x07];
      const auto& glyph = kGlyphs8x16[cell.character];
      for (int y = 0; y < kGlyphHeight; ++y) {
        // First byte of this glyph row in the image: cell row 1, column 2, y 3 gives (19 * 320 +
        // 16) * 3 = 18288.
        std::uint8_t* out =
            image.rgb.data() + (static_cast<std::size_t>(row * kGlyphHeight + y) * kWidth +
                                static_cast<std::size_t>(column * kCellWidth)) *
                                   3;
        for (int x = 0; x < kCellWidth; ++x, out += 3) {
          putRgb(out, (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0 ? ink : paper);
        }
      }
    }
  }
  return image;
}

}  // namespace

std::array<std::uint32_t, 16> graphicsPalette(const Display& display) {
  std::array<std::uint32_t, 16> palette = kStandardColours;
  // Only this copy changes; the background must be 0 to 15 to index the table.
  palette[0] = kStandardColours[static_cast<std::size_t>(display.background())];
  return palette;
}

RgbImage screenImage(const Display& display) {
  switch (display.mode()) {
    case ScreenMode::Graphics320:
      return graphicsImage(display);
    case ScreenMode::Text40:
      return textImage(display);
    case ScreenMode::Console:
      break;
  }
  return blankImage(kScreenWidth, kScreenHeight);
}

}  // namespace turfo
