// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/private/flood_fill.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "display/display.h"
#include "support/show_error.h"
#include "tests/display/page_pixels.h"

namespace turfo {
namespace {

using testing::graphicsDisplay;
using testing::litPixels;
using testing::pixelAt;
using testing::PixelSet;

// The pixels a fill must reach, found one pixel at a time.
std::vector<bool> reachable(const Page& page, Point seed, std::uint8_t border) {
  // One flag per pixel, indexed y * kScreenWidth + x like the page itself, so the result can be
  // compared with a page index by index.
  std::vector<bool> seen(page.size());
  std::deque<Point> queue;
  const auto visit = [&](int x, int y) {
    // The bounds test has to come before the index is computed: x = -1 on row 1 would give index
    // 319, the last pixel of row 0, and the search would wrap round the screen edge.
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    const auto at = static_cast<std::size_t>(y * kScreenWidth + x);
    if (page[at] == border || seen[at]) return;
    // Marked on entering the queue rather than on leaving it, so a pixel with several reached
    // neighbours is queued once.
    seen[at] = true;
    queue.push_back({x, y});
  };
  // The seed passes the same tests as any neighbour; one on the border or off the screen leaves
  // the queue empty and the result all false.
  visit(seed.x, seed.y);
  while (!queue.empty()) {
    const Point p = queue.front();
    queue.pop_front();
    visit(p.x - 1, p.y), visit(p.x + 1, p.y), visit(p.x, p.y - 1), visit(p.x, p.y + 1);
  }
  return seen;
}

PixelSet pixelsOf(const Page& page, std::uint8_t colour) {
  PixelSet pixels;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (pixelAt(page, x, y) == colour) pixels.insert({x, y});
    }
  }
  return pixels;
}

TEST(FloodFill, BlankPageFillsToTheScreenEdge) {
  Display display = graphicsDisplay();
  // The seed is the last pixel of the page. With no border pixel anywhere, only the four screen
  // edges can stop the fill.
  display.floodFill({319, 199}, 3);
  for (const std::uint8_t pixel : display.page(0)) ASSERT_EQ(pixel, 3);
  EXPECT_EQ(display.graphicsCursor(), (Point{319, 199}));
}

TEST(FloodFill, FillColourIsTheBorderByDefault) {
  Display display = graphicsDisplay();
  display.drawLine({10, 10}, {20, 20}, 4, LineShape::Box);
  display.setPixel({15, 15}, 7);  // other colours inside are painted over
  // With no border argument the outline's own 4 stops the fill. The box spans 10 to 20 both ways,
  // so 11 * 11 = 121 pixels end up as 4.
  display.floodFill({12, 12}, 4);
  PixelSet expected;
  for (int y = 10; y <= 20; ++y) {
    for (int x = 10; x <= 20; ++x) expected.insert({x, y});
  }
  // This catches paint outside the box but would also pass if the 7 had survived; the colour check
  // after it rules that out.
  EXPECT_EQ(litPixels(display.page(0)), expected);
  EXPECT_EQ(pixelsOf(display.page(0), 4), expected);
}

TEST(FloodFill, DifferentBorderLeaksThroughAGap) {
  Display display = graphicsDisplay();
  display.drawLine({10, 10}, {20, 20}, 8, LineShape::Box);
  display.floodFill({15, 15}, 7, 8);
  // Inside the outline x and y run from 11 to 19, which is 9 * 9 = 81 pixels.
  EXPECT_EQ(pixelsOf(display.page(0), 7).size(), 81u);

  // Opens a one-pixel gap in the right side. The outline had 121 - 81 = 40 pixels, so 39 are left
  // as border.
  display.setPixel({20, 15}, 0);
  // The seed now lies on 7 from the first fill, which is no border here. The fill leaves through
  // the gap and covers everything but the 39 pixels of colour 8.
  display.floodFill({15, 15}, 12, 8);
  EXPECT_EQ(pixelsOf(display.page(0), 12).size(), 64000u - 39u);
  EXPECT_EQ(pixelsOf(display.page(0), 8).size(), 39u);
}

TEST(FloodFill, RunsAlreadyInTheFillColourDoNotStopADifferentBorder) {
  Display display = graphicsDisplay();
  display.drawLine({0, 100}, {319, 100}, 7, LineShape::Segment);
  display.drawLine({50, 0}, {50, 199}, 8, LineShape::Segment);
  display.floodFill({10, 10}, 7, 8);
  // Columns 0 to 49 are filled over all 200 rows, across the existing 7 in row 100. The other 269
  // are what is left of that row to the right of the border, x = 51 to 319.
  EXPECT_EQ(pixelsOf(display.page(0), 7).size(), 50u * 200u + 269u);
}

TEST(FloodFill, SeedOnTheBorderOrOffTheScreenPaintsNothing) {
  Display display = graphicsDisplay();
  display.drawLine({0, 50}, {319, 50}, 5, LineShape::Segment);
  const Page before = display.page(0);
  // A border of -1 stands for the fill colour, so the first case seeds on its own border, the line
  // of 5. The second names that border outright, and the last two seed just off the left and
  // bottom edges.
  const struct {
    Point seed;
    int fill;
    int border;
  } cases[] = {{{30, 50}, 5, -1}, {{30, 50}, 2, 5}, {{-1, 10}, 2, 5}, {{10, 200}, 2, -1}};
  for (const auto& c : cases) {
    display.floodFill(c.seed, c.fill, c.border);
    EXPECT_EQ(display.page(0), before) << c.seed.x << "," << c.seed.y;
    // The cursor moves to the seed even when nothing is painted, and even when the seed is off the
    // screen.
    EXPECT_EQ(display.graphicsCursor(), c.seed);
  }
}

TEST(FloodFill, PaintsExactlyTheConnectedRegionOfMazes) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 40; ++trial) {
    Page page{};
    // The share of wall pixels climbs from 0.30 to 0.69 over the 40 trials, from open pages to
    // ones broken into small pockets.
    std::bernoulli_distribution wall(0.3 + 0.01 * trial);
    for (std::uint8_t& pixel : page)
      pixel = wall(random) ? 4 : static_cast<std::uint8_t>(random() % 4);
    const Point seed{static_cast<int>(random() % kScreenWidth),
                     static_cast<int>(random() % kScreenHeight)};
    // A seed on a wall reaches nothing, so the trial would show little.
    if (pixelAt(page, seed.x, seed.y) == 4) continue;
    const std::vector<bool> region = reachable(page, seed, 4);
    Page filled = page;
    // Colour 9 occurs neither in the walls (4) nor in the open pixels (0 to 3), so each painted
    // pixel can be told from an untouched one.
    fillRegion(filled, seed, 9, 4);
    for (std::size_t at = 0; at < page.size(); ++at) {
      ASSERT_EQ(filled[at], region[at] ? 9 : page[at]) << trial << " at " << at;
    }
  }
}

TEST(FloodFill, FireEngineWindscreenStaysInsideItsOutline) {
  Display display = graphicsDisplay();
  // The line falls 40 rows over 10 columns and changes column early: row 61 is already at x = 251
  // and row 66 at x = 252. The pixels checked below pin that down, because the outline is only
  // closed if they are set.
  display.drawLine({250, 60}, {260, 100}, 9, LineShape::Segment);
  for (const std::uint8_t pixel :
       {pixelAt(display.page(0), 251, 61), pixelAt(display.page(0), 251, 62),
        pixelAt(display.page(0), 252, 66)}) {
    EXPECT_EQ(pixel, 9);
  }
  display.lineTo({260, 100}, 9);
  display.lineTo({245, 100}, 9);
  display.lineTo({245, 62}, 9);
  // Ends at (250, 62), right beside the slanted line's pixel (251, 62), which closes the top
  // without going back to (250, 60).
  display.lineTo({250, 62}, 9);
  const Page outline = display.page(0);
  // The slanted line is at x = 252 in this row, so the seed is the inside pixel touching it.
  display.floodFill({251, 66}, 9);
  const PixelSet painted = pixelsOf(display.page(0), 9);
  // More 9s than the outline had shows that the fill painted something; the loop then shows that
  // none of it escaped.
  EXPECT_GT(painted.size(), litPixels(outline).size());
  for (const auto& [x, y] : painted) {
    EXPECT_TRUE(x >= 245 && x <= 260 && y >= 60 && y <= 100) << x << "," << y;
  }
  EXPECT_EQ(pixelAt(display.page(0), 250, 80), 9);
}

TEST(FloodFill, ColourArguments) {
  Display display = graphicsDisplay();
  display.setColour(6);
  // A fill of -1 takes the current colour, 6.
  display.floodFill({0, 0}, -1);
  EXPECT_EQ(pixelAt(display.page(0), 319, 199), 6);
  display.floodFill({0, 0}, 30, 0);  // above 15 paints 15
  EXPECT_EQ(pixelAt(display.page(0), 319, 199), 15);
  // Values below -1 are refused for the fill and for the border alike, and the last check shows
  // that the page kept its 15.
  EXPECT_THROW(display.floodFill({0, 0}, -2), ShowError);
  EXPECT_THROW(display.floodFill({0, 0}, 1, -4), ShowError);
  EXPECT_EQ(pixelAt(display.page(0), 319, 199), 15);
}

}  // namespace
}  // namespace turfo
