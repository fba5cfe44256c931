// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <set>
#include <utility>

#include "display/display.h"

namespace turfo::testing {

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

// The positions of every pixel of the page that is not 0.
inline PixelSet litPixels(const Page& page) {
  PixelSet lit;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (page[static_cast<std::size_t>(y * kScreenWidth + x)] != 0) lit.insert({x, y});
    }
  }
  return lit;
}

inline std::uint8_t pixelAt(const Page& page, int x, int y) {
  return page[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// A display in Graphics320 with page 0 active: every pixel 0, foreground 15.
inline Display graphicsDisplay() {
  Display display;
  display.setScreen(ScreenMode::Graphics320);
  return display;
}

}  // namespace turfo::testing
