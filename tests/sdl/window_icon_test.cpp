// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/window_icon.h"

#include <gtest/gtest.h>

#include "tests/headless/png_reader.h"

namespace turfo {
namespace {

TEST(WindowIcon, IsThePackagedIcon) {
  const std::optional<testing::ReadPng> packaged =
      testing::readPng(TURFO_SOURCE_DIR "/packaging/turfomaximatic.png");
  ASSERT_TRUE(packaged);
  // Asking for the file's own width means that no scaling is involved and the bytes must match
  // exactly.
  const RgbImage icon = windowIcon(packaged->width);
  EXPECT_EQ(icon.width, packaged->width);
  EXPECT_EQ(icon.height, packaged->height);
  EXPECT_TRUE(icon.rgb == packaged->rgb);
}

TEST(WindowIcon, AtHalfSizeTakesEverySecondPixel) {
  const RgbImage full = windowIcon(256);
  const RgbImage half = windowIcon(128);
  // The loops index with a fixed width of 128, so another size must stop the test.
  ASSERT_EQ(half.width, 128);
  for (std::size_t y = 0; y < 128; ++y) {
    for (std::size_t x = 0; x < 128; ++x) {
      for (std::size_t c = 0; c < 3; ++c) {
        // Pixels are picked, not averaged: half (1, 1) at byte 387 equals full (2, 2) at byte
        // 1542.
        ASSERT_EQ(half.rgb[(y * 128 + x) * 3 + c], full.rgb[(2 * y * 256 + 2 * x) * 3 + c]);
      }
    }
  }
}

}  // namespace
}  // namespace turfo
