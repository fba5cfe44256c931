// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "display/segment.h"
#include "support/show_error.h"
#include "tests/display/page_pixels.h"

namespace turfo {
namespace {

using testing::graphicsDisplay;
using testing::litPixels;
using testing::pixelAt;
using testing::PixelSet;

// Compares the exact pixels that drawLine, lineTo and setPixel leave on a page with expected sets,
// and checks where the graphics cursor ends up. The sets are written out, built by the general
// clipping and rasterising functions, or merged from runs made by row, which includes both of its
// ends. Since litPixels gives only positions, colours are checked separately through pixelAt or
// the page itself.
PixelSet row(int y, int fromX, int toX) {
  PixelSet pixels;
  for (int x = fromX; x <= toX; ++x) pixels.insert({x, y});
  return pixels;
}

TEST(DrawLine, ClippedSegmentDrawsTheCutPixels) {
  Display display = graphicsDisplay();
  // On the full line, row 146 lies at column 318.4, yet the expected pixel is at 319. The segment
  // is first cut to end at (319, 147) and then rasterised with its own slope, so dropping the
  // off-screen pixels of the full line would not give the same result.
  display.drawLine({320, 150}, {316, 140}, 4, LineShape::Segment);
  EXPECT_EQ(litPixels(display.page(0)), (PixelSet{{316, 140},
                                                  {317, 141},
                                                  {317, 142},
                                                  {318, 143},
                                                  {318, 144},
                                                  {318, 145},
                                                  {319, 146},
                                                  {319, 147}}));
  EXPECT_EQ(pixelAt(display.page(0), 316, 140), 4);
}

// Solid upright segments take a shorter way; their pixels are those of the general one.
TEST(DrawLine, SolidUprightSegmentsLightTheRasterisedPixels) {
  // The cases run down, up, past both ends of the screen and along its right edge, then cover a
  // single point and a column just off the left side.
  const std::vector<std::pair<Point, Point>> segments = {
      {{10, 20}, {10, 80}},   {{10, 80}, {10, 20}}, {{0, -50}, {0, 250}},
      {{319, 199}, {319, 0}}, {{5, 7}, {5, 7}},     {{-1, 0}, {-1, 100}}};
  for (const auto& [from, to] : segments) {
    Display display = graphicsDisplay();
    display.drawLine(from, to, 9, LineShape::Segment);
    PixelSet expected;
    // Clipping gives nothing for the segment at column -1, so the expected set stays empty and the
    // page must stay blank too.
    if (const std::optional<Segment> visible = clipSegment(from, to)) {
      rasteriseSegment(visible->from, visible->to, [&](int x, int y) { expected.insert({x, y}); });
    }
    EXPECT_EQ(litPixels(display.page(0)), expected) << from.x << "," << from.y;
    for (const auto& [x, y] : expected) EXPECT_EQ(pixelAt(display.page(0), x, y), 9);
  }
}

TEST(DrawLine, BoxSidesAreClippedOneByOne) {
  Display display = graphicsDisplay();
  // The upright sides lie at columns -1 and 321 and disappear. Clipping the box as a whole would
  // instead light columns 0 and 319 between the two rows.
  display.drawLine({-1, 140}, {321, 180}, 2, LineShape::Box);
  PixelSet expected = row(140, 0, 319);
  expected.merge(row(180, 0, 319));
  EXPECT_EQ(litPixels(display.page(0)), expected);
}

TEST(DrawLine, BoxOnTheScreenHasFourSides) {
  Display display = graphicsDisplay();
  // The corners come in mixed order, right to left and top to bottom, and the centre (11, 9) stays
  // unlit.
  display.drawLine({12, 8}, {10, 10}, 2, LineShape::Box);
  EXPECT_EQ(litPixels(display.page(0)),
            (PixelSet{{10, 8}, {11, 8}, {12, 8}, {10, 9}, {12, 9}, {10, 10}, {11, 10}, {12, 10}}));
}

TEST(DrawLine, FilledBoxesAreClippedToTheScreen) {
  Display display = graphicsDisplay();
  display.drawLine({-40, 158}, {0, 160}, 6, LineShape::FilledBox);
  EXPECT_EQ(litPixels(display.page(0)), (PixelSet{{0, 158}, {0, 159}, {0, 160}}));

  display.drawLine({-5, -5}, {-1, 300}, 6, LineShape::FilledBox);
  display.drawLine({0, 200}, {319, 250}, 6, LineShape::FilledBox);
  // The page was not cleared, so the count still being 3 shows that the boxes left of and below
  // the screen added nothing.
  EXPECT_EQ(litPixels(display.page(0)).size(), 3u);

  // The corners are reversed and one lies just past the right and bottom edges, yet every pixel of
  // the page is filled.
  display.drawLine({320, 200}, {0, 0}, 9, LineShape::FilledBox);
  for (const std::uint8_t pixel : display.page(0)) ASSERT_EQ(pixel, 9);
}

TEST(DrawLine, ColourArguments) {
  Display display = graphicsDisplay();
  display.drawLine({0, 0}, {0, 0}, -1, LineShape::Segment);  // foreground, 15 after setScreen
  display.setColour(4);
  display.drawLine({1, 0}, {1, 0}, -1, LineShape::Segment);
  display.drawLine({2, 0}, {2, 0}, 20, LineShape::Segment);
  display.setPixel({3, 0}, -1);
  display.setPixel({4, 0}, 99);
  const Page& page = display.page(0);
  // Colour -1 means the foreground at the time of the call, so the first pixel keeps 15 after the
  // foreground becomes 4. Colours above 15, here 20 and 99, are drawn as 15.
  EXPECT_EQ((std::vector<int>{pixelAt(page, 0, 0), pixelAt(page, 1, 0), pixelAt(page, 2, 0),
                              pixelAt(page, 3, 0), pixelAt(page, 4, 0)}),
            (std::vector<int>{15, 4, 15, 4, 15}));
}

TEST(DrawLine, PatternBitsFollowTheDrawingOrderFromTheLeftEnd) {
  Display display = graphicsDisplay();
  // The 16-bit pattern repeats along the line: its two set bits light columns 0 and 15, then 16
  // and 31.
  display.drawLine({31, 0}, {0, 0}, 3, LineShape::Segment, 0x8001);
  EXPECT_EQ(litPixels(display.page(0)), (PixelSet{{0, 0}, {15, 0}, {16, 0}, {31, 0}}));

  display.clearScreen();
  // The highest bit comes first, so 0xAAAA lights the even columns. Here it is passed as -21846,
  // the negative number with the same 16 bits.
  display.drawLine({0, 5}, {7, 5}, 3, LineShape::Segment, static_cast<int>(0xAAAA) - 65536);
  EXPECT_EQ(litPixels(display.page(0)), (PixelSet{{0, 5}, {2, 5}, {4, 5}, {6, 5}}));
}

TEST(GraphicsCursor, FollowsTheUnclippedSecondPoint) {
  Display display = graphicsDisplay();
  EXPECT_EQ(display.graphicsCursor(), (Point{160, 100}));
  display.drawLine({10, 10}, {400, 10}, 1, LineShape::Segment);
  EXPECT_EQ(display.graphicsCursor(), (Point{400, 10}));
  display.clearScreen();
  // Drawn again so that lineTo starts from (400, 10), whatever the clearing did to the graphics
  // cursor.
  display.drawLine({10, 10}, {400, 10}, 1, LineShape::Segment);
  display.lineTo({400, 20}, 1);  // wholly off the right side
  // This starts from (400, 20), which the invisible line before it left as the cursor, so row 20
  // is lit from 310 to the right edge.
  display.lineTo({310, 20}, 1);
  PixelSet expected = row(10, 10, 319);
  expected.merge(row(20, 310, 319));
  EXPECT_EQ(litPixels(display.page(0)), expected);
  EXPECT_EQ(display.graphicsCursor(), (Point{310, 20}));

  display.setPixel({-7, 900}, 1);
  EXPECT_EQ(display.graphicsCursor(), (Point{-7, 900}));
  display.drawLine({1, 1}, {5, 5}, 1, LineShape::FilledBox);
  EXPECT_EQ(display.graphicsCursor(), (Point{5, 5}));
}

TEST(DrawingArguments, RefusedCallsDrawNothing) {
  Display display = graphicsDisplay();
  const auto refused = [&](auto call) {
    try {
      call();
      ADD_FAILURE() << "accepted";
    } catch (const ShowError& error) {
      EXPECT_EQ(error.kind(), ShowErrorKind::IllegalFunctionCall);
    }
  };
  // -1 is the one negative colour with a meaning, the foreground, so -2 is the first to be
  // refused.
  refused([&] { display.drawLine({0, 0}, {9, 9}, -2, LineShape::Segment); });
  refused([&] { display.drawLine({0, 0}, {9, 9}, -5, LineShape::FilledBox); });
  // 65536 is the first pattern value that no longer fits in 16 bits.
  refused([&] { display.drawLine({0, 0}, {9, 9}, 1, LineShape::Box, 65536); });
  refused([&] { display.setPixel({0, 0}, -3); });
  // The refused shapes all lie on the screen, so a pixel drawn before the argument check would
  // show up here.
  EXPECT_TRUE(litPixels(display.page(0)).empty());

  Display console;  // still on the console: there is no page to draw on
  EXPECT_THROW(console.drawLine({0, 0}, {9, 9}, 1, LineShape::Segment), ShowError);
  EXPECT_THROW(console.setPixel({0, 0}, 1), ShowError);
}

TEST(DrawLine, DrawsOnlyOnTheActivePage) {
  Display display = graphicsDisplay();
  display.setScreen({}, {}, 3, 0);
  display.drawLine({0, 0}, {319, 199}, 5, LineShape::Segment);
  // The diagonal is wider than it is tall, so it lights one pixel in each of the 320 columns.
  EXPECT_EQ(litPixels(display.page(3)).size(), 320u);
  EXPECT_TRUE(litPixels(display.page(0)).empty());
}

}  // namespace
}  // namespace turfo
