// SPDX-License-Identifier: GPL-2.0-or-later
// What the viewer sees, as RGB pixels, for the presenters and recorders.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.h"

namespace turfo {

// The standard colours as the viewer sees them, 0xRRGGBB.
extern const std::array<std::uint32_t, 16> kStandardColours;

// What the viewer sees, as 8-bit RGB triplets row-major: the visible page through the palette
// (320 x 200), or the Text40 cells through the 8 x 16 font (320 x 400); black 320 x 200 before
// the first mode switch.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3
};

RgbImage screenImage(const Display& display);

// The colours the Graphics320 page's pixel values are seen in: the standard ones, with value 0
// in the background colour.
std::array<std::uint32_t, 16> graphicsPalette(const Display& display);

}  // namespace turfo
