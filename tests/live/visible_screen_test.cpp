// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/visible_screen.h"

#include <gtest/gtest.h>

namespace turfo {
namespace {

TEST(VisibleScreen, ChangesOnlyWithWhatTheViewerSees) {
  Display display;
  VisibleScreen shown;
  EXPECT_TRUE(shown.update(display));  // the first look always counts
  EXPECT_FALSE(shown.update(display));
  display.setScreen(ScreenMode::Graphics320, {}, 1, 0);
  EXPECT_TRUE(shown.update(display));
  display.setPixel(Point{10, 10}, 4);  // drawn out of sight on page 1
  EXPECT_FALSE(shown.update(display));
  display.setColour({}, 2);  // the background shows on the visible page
  EXPECT_TRUE(shown.update(display));
  display.setScreen({}, {}, 1, 1);  // page 1 comes into view
  EXPECT_TRUE(shown.update(display));
  display.setPixel(Point{kScreenWidth - 1, kScreenHeight - 1}, 5);  // its very last pixel
  EXPECT_TRUE(shown.update(display));
  display.setScreen(ScreenMode::Text40);
  EXPECT_TRUE(shown.update(display));
  display.printText("HELLO");
  EXPECT_TRUE(shown.update(display));
  EXPECT_FALSE(shown.update(display));
}

}  // namespace
}  // namespace turfo
