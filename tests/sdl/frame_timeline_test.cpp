// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/frame_timeline.h"

#include <gtest/gtest.h>

namespace turfo {
namespace {

RgbImage imageOf(std::uint8_t shade) {
  return RgbImage{1, 1, {shade, shade, shade}};
}

TEST(FrameTimeline, GivesTheLatestFrameThatHoldsAtAUnit) {
  FrameTimeline frames;
  EXPECT_EQ(frames.frameAt(0), nullptr);
  frames.add(0, imageOf(1));
  frames.add(0, imageOf(2));  // drawn at the same unit, it replaces the first
  frames.add(10, imageOf(3));
  frames.add(25, imageOf(4));
  EXPECT_EQ(frames.frameAt(5)->image.rgb[0], 2);
  EXPECT_EQ(frames.nextChangeAfter(5), 10);
  EXPECT_EQ(frames.frameAt(24)->image.rgb[0], 3);
  EXPECT_EQ(frames.nextChangeAfter(24), 25);
  EXPECT_EQ(frames.frameAt(100)->image.rgb[0], 4);
  EXPECT_EQ(frames.nextChangeAfter(100), std::nullopt);
  // Each frame is told apart by its serial even if the presenter looked at the same unit.
  EXPECT_NE(frames.frameAt(100)->serial, 0U);
}

TEST(FrameTimeline, ShowsNothingBeforeItsFirstFrameHolds) {
  FrameTimeline frames;
  frames.add(3, imageOf(1));
  EXPECT_EQ(frames.frameAt(2), nullptr);
  EXPECT_EQ(frames.nextChangeAfter(2), 3);
}

}  // namespace
}  // namespace turfo
