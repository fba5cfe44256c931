// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/visible_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "display/image_block.h"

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

// Every way of drawing reaches the picture, on whichever page is active when it is shown.
TEST(VisibleScreen, NoticesEveryKindOfDrawing) {
  const std::pair<const char*, std::function<void(Display&)>> kDrawings[] = {
      {"pixel",
       [](Display& d) {
         d.setPixel(Point{5, 5}, 3);
       }},
      {"line",
       [](Display& d) {
         d.drawLine(Point{0, 0}, Point{30, 9}, 3);
       }},
      {"box",
       [](Display& d) {
         d.frameBox(Point{2, 2}, Point{20, 20}, 3);
       }},
      {"filled box",
       [](Display& d) {
         d.fillBox(Point{2, 2}, Point{20, 20}, 3);
       }},
      {"circle",
       [](Display& d) {
         d.drawCircle(Point{50, 50}, 10, 3);
       }},
      {"flood fill",
       [](Display& d) {
         d.floodFill(Point{50, 50}, 3);
       }},
      {"text", [](Display& d) { d.printText("A"); }},
      {"block",
       [](Display& d) {
         ImageBlock block = ImageBlock::withElements(64);
         d.captureBlock(Point{0, 0}, Point{7, 7}, block);
         std::fill(block.pixels.begin(), block.pixels.end(), std::uint8_t{3});
         d.putBlock(Point{40, 40}, block, PutAction::Copy);
       }},
      {"clear", [](Display& d) { d.clearScreen(); }},
  };
  for (const auto& [name, draw] : kDrawings) {
    for (const int visible : {0, 1}) {
      Display display;
      display.setScreen(ScreenMode::Graphics320, {}, 0, visible);
      display.setPixel(Point{100, 100}, 2);  // something for clearing to clear
      VisibleScreen shown;
      shown.update(display);
      draw(display);
      EXPECT_EQ(shown.update(display), visible == 0)
          << name << " with page " << visible << " shown";
      EXPECT_FALSE(shown.update(display)) << name;
    }
  }
}

}  // namespace
}  // namespace turfo
