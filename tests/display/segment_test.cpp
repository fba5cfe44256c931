// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/segment.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/display/page_pixels.h"

namespace turfo {
namespace {

using testing::PixelSet;

// A set drops order and repeated pixels, so comparisons made through this helper look only at
// which pixels are drawn.
PixelSet rasterised(Point a, Point b) {
  PixelSet pixels;
  rasteriseSegment(a, b, [&](int x, int y) { pixels.insert({x, y}); });
  return pixels;
}

// The closed form of the quarter-pixel rule, for comparison with the incremental loop.
PixelSet closedForm(Point a, Point b) {
  // Working from the left end makes the result independent of the order of the arguments. The sign
  // s then carries the direction in y, and n stays non-negative.
  const Point l = b.x < a.x ? b : a;
  const Point r = b.x < a.x ? a : b;
  const int dx = r.x - l.x;
  const int s = r.y >= l.y ? 1 : -1;
  const int n = std::abs(r.y - l.y);
  PixelSet pixels;
  // Handled apart because a single point has dx = 0 and n = 0, and the last branch would divide by
  // zero.
  if (dx == 0) {
    for (int k = 0; k <= n; ++k) pixels.insert({l.x, l.y + s * k});
  } else if (n < dx) {
    // The offset is k * n / dx + 3/4 rounded down, so y steps as soon as the exact line is a
    // quarter pixel past the current row. For (0,0) to (4,1), k = 1 gives (4 + 12) / 16 = 1, and
    // the step comes at x = 1.
    for (int k = 0; k <= dx; ++k)
      pixels.insert({l.x + k, l.y + s * ((4 * k * n + 3 * dx) / (4 * dx))});
  } else {
    // The same rule with the axes exchanged. Exact diagonals land here too: with n = dx the offset
    // is k.
    for (int k = 0; k <= n; ++k) pixels.insert({l.x + (4 * k * dx + 3 * n) / (4 * n), l.y + s * k});
  }
  return pixels;
}

struct RasterCase {
  Point a;
  Point b;
  PixelSet pixels;
};

TEST(SegmentRasterisation, WorkedExamplesInBothOrders) {
  // The list covers a flat line, a tie-free half slope, a steep rising line, a single point and a
  // vertical. Each is drawn from both ends and must give the same pixels.
  const std::vector<RasterCase> cases = {
      {{0, 0}, {4, 1}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{0, 0}, {2, 1}, {{0, 0}, {1, 1}, {2, 1}}},
      {{0, 4}, {1, 0}, {{0, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}}},
      {{5, 5}, {5, 5}, {{5, 5}}},
      {{3, 7}, {3, 4}, {{3, 4}, {3, 5}, {3, 6}, {3, 7}}},
  };
  for (const RasterCase& c : cases) {
    EXPECT_EQ(rasterised(c.a, c.b), c.pixels)
        << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    EXPECT_EQ(rasterised(c.b, c.a), c.pixels)
        << c.b.x << "," << c.b.y << " " << c.a.x << "," << c.a.y;
  }
}

TEST(SegmentRasterisation, IncrementalLoopMatchesClosedFormAndIsSymmetric) {
  // Tries all 12^4 = 20736 pairs of ends on a small grid, which includes single points, both
  // directions and exact diagonals.
  for (int ax = 0; ax < 12; ++ax) {
    for (int ay = 0; ay < 12; ++ay) {
      for (int bx = 0; bx < 12; ++bx) {
        for (int by = 0; by < 12; ++by) {
          const Point a{ax, ay};
          const Point b{bx, by};
          const PixelSet pixels = rasterised(a, b);
          ASSERT_EQ(pixels, closedForm(a, b)) << ax << "," << ay << " " << bx << "," << by;
          ASSERT_EQ(pixels, rasterised(b, a)) << ax << "," << ay << " " << bx << "," << by;
        }
      }
    }
  }
}

TEST(SegmentRasterisation, DrawsOnePixelPerStepOfTheMajorAxis) {
  std::vector<std::pair<int, int>> order;
  // The ends are given right to left. A vector is used here because it keeps the order and would
  // show a pixel drawn twice, both of which a set hides.
  rasteriseSegment({10, 3}, {0, 0}, [&](int x, int y) { order.push_back({x, y}); });
  ASSERT_EQ(order.size(), 11u);
  EXPECT_EQ(order.front(), std::make_pair(0, 0));  // from the left end
  EXPECT_EQ(order.back(), std::make_pair(10, 3));
}

TEST(SegmentClipping, CutsWithTheTwoStageRounding) {
  // The exact line meets x = 319 at y = 147.5, and the cut end is 147. The pixels are then chosen
  // for the shortened segment, so they differ from the uncut line: that one would have (317, 143)
  // and (319, 148), this one has (318, 143) and stops at 147.
  const std::optional<Segment> clipped = clipSegment({320, 150}, {316, 140});
  ASSERT_TRUE(clipped);
  // Held as a set, so the test does not fix which end comes back as from.
  const PixelSet ends = {{clipped->from.x, clipped->from.y}, {clipped->to.x, clipped->to.y}};
  EXPECT_EQ(ends, (PixelSet{{319, 147}, {316, 140}}));
  EXPECT_EQ(rasterised(clipped->from, clipped->to), (PixelSet{{316, 140},
                                                              {317, 141},
                                                              {317, 142},
                                                              {318, 143},
                                                              {318, 144},
                                                              {318, 145},
                                                              {319, 146},
                                                              {319, 147}}));
}

TEST(SegmentClipping, KeepsSegmentsOnTheScreenAsTheyAre) {
  // Both ends lie on the outermost pixels, which count as on the screen. Here the order of the
  // ends must be kept as well.
  const std::optional<Segment> clipped = clipSegment({0, 199}, {319, 0});
  ASSERT_TRUE(clipped);
  EXPECT_EQ(clipped->from, (Point{0, 199}));
  EXPECT_EQ(clipped->to, (Point{319, 0}));
}

TEST(SegmentClipping, DropsSegmentsThatMissTheScreen) {
  // The first four lie wholly beyond one side. The last starts left of the screen and ends above
  // it, so no single side rules it out: at x = 0 it is already at y = -5.
  const std::vector<Segment> misses = {
      {{321, 0}, {321, 199}}, {{-1, 5}, {-9, 50}},  {{0, -1}, {319, -1}},
      {{5, 200}, {300, 250}}, {{-10, 5}, {5, -10}},  // passes the corner off the screen
  };
  for (const Segment& s : misses) {
    EXPECT_FALSE(clipSegment(s.from, s.to)) << s.from.x << "," << s.from.y;
  }
}

TEST(SegmentClipping, ExtremeCoordinatesEndOnTheScreen) {
  std::mt19937 random(7);
  // The full 16-bit range, the same limits that pointFrom accepts.
  std::uniform_int_distribution<int> coordinate(-32768, 32767);
  for (int i = 0; i < 20000; ++i) {
    const Point p{coordinate(random), coordinate(random)};
    const Point q{coordinate(random), coordinate(random)};
    const std::optional<Segment> clipped = clipSegment(p, q);
    // A miss is a valid answer for random ends, so only the segments that are returned get
    // checked.
    if (!clipped) continue;
    for (const Point end : {clipped->from, clipped->to}) {
      ASSERT_TRUE(end.x >= 0 && end.x < kScreenWidth && end.y >= 0 && end.y < kScreenHeight)
          << p.x << "," << p.y << " " << q.x << "," << q.y;
    }
  }
  // The ends differ by 65535 on each axis, and the product of two such differences no longer fits
  // a signed 32-bit integer. On the screen the diagonal runs from (0, 0) to (199, 199), one pixel
  // for each of the 200 rows.
  const std::optional<Segment> diagonal = clipSegment({-32768, -32768}, {32767, 32767});
  ASSERT_TRUE(diagonal);
  EXPECT_EQ(rasterised(diagonal->from, diagonal->to).size(), 200u);
}

}  // namespace
}  // namespace turfo
