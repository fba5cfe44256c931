// SPDX-License-Identifier: GPL-2.0-or-later
// Small synthetic pictures for the flash tests.
#pragma once

#include <cstdint>
#include <functional>

#include "display/screen_image.h"

namespace turfo::test {

inline constexpr int kSide = 12;  // windows of 4 x 4 pixels: a quarter is 4 pixels
inline constexpr int kFps = 60;

struct Rgb {
  std::uint8_t r, g, b;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
// A blue as bright as kRed: its relative luminance is within 0.001 of red's 0.2126.
inline constexpr Rgb kBlueAsBrightAsRed{0, 124, 255};

// A kSide x kSide picture in `background` with the first `count` pixels in `patch`.
inline RgbImage picture(Rgb background, Rgb patch = {}, int count = 0) {
  RgbImage image{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 3)};
  for (int i = 0; i < kSide * kSide; ++i) {
    const Rgb c = i < count ? patch : background;
    image.rgb[static_cast<std::size_t>(i) * 3] = c.r;
    image.rgb[static_cast<std::size_t>(i) * 3 + 1] = c.g;
    image.rgb[static_cast<std::size_t>(i) * 3 + 2] = c.b;
  }
  return image;
}

// The picture of frame k of an alternation between `a` and `b` at `hertz` full cycles a
// second, over `count` pixels (all of them when negative) of a background in `a`.
inline RgbImage alternation(double hertz, Rgb a, Rgb b, std::int64_t frame, int count = -1) {
  const bool second = static_cast<std::int64_t>(static_cast<double>(frame) * 2 * hertz / kFps) % 2;
  if (count < 0) return picture(second ? b : a);
  return picture(a, second ? b : a, count);
}

using Sequence = std::function<RgbImage(std::int64_t frame)>;

}  // namespace turfo::test
