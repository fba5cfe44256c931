// SPDX-License-Identifier: GPL-2.0-or-later
// The argument checks and pixel addressing that the drawing operations share.
#pragma once

#include <cstdint>

#include "display/display.h"

namespace turfo {

// Drawing exists only in Graphics320; elsewhere the call is refused.
void requireGraphics(ScreenMode mode);

// The colour a drawing call paints with: -1 is the foreground colour and anything above 15 is
// drawn as 15; below -1 is refused.
std::uint8_t drawingColour(int colour, int foreground);

// A line pattern is any 16-bit value, signed or not (-1 draws every pixel).
std::uint16_t linePattern(int pattern);

inline bool onScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

inline std::size_t pixelIndex(int x, int y) {
  return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
}

}  // namespace turfo
