// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "display/display.h"
#include "support/show_error.h"
#include "tests/display/page_pixels.h"

namespace turfo {
namespace {

using testing::graphicsDisplay;
using testing::litPixels;
using testing::PixelSet;

// Checks the outline drawCircle leaves on a page, how it rounds and limits the radius, and where
// the graphics cursor ends up. circleAround draws on a new display and reads the lit pixels back
// as offsets from the centre, so one expected shape serves for circles at different places. Tests
// that need the display afterwards, for its cursor or after a refused call, draw on their own
// instead.
PixelSet circleAround(Point centre, float radius) {
  Display display = graphicsDisplay();
  display.drawCircle(centre, radius, 12);
  PixelSet offsets;
  for (const auto& [x, y] : litPixels(display.page(0)))
    offsets.insert({x - centre.x, y - centre.y});
  return offsets;
}

TEST(DrawCircle, SmallRadiiRoundHalvesToEven) {
  const PixelSet dot = {{0, 0}};
  const PixelSet four = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const PixelSet twelve = {{2, 0},  {-2, 0},  {0, 2}, {0, -2}, {2, 1},  {2, -1},
                           {-2, 1}, {-2, -1}, {1, 2}, {-1, 2}, {1, -2}, {-1, -2}};
  // A half goes to its even neighbour: 0.5 becomes 0, while 1.5 and 2.5 both become 2. A radius of
  // -0.4 rounds to zero and so still draws the dot.
  const struct {
    float radius;
    const PixelSet& pixels;
  } cases[] = {{0.0f, dot},  {0.4f, dot},    {0.5f, dot},    {-0.4f, dot},
               {1.0f, four}, {1.5f, twelve}, {2.0f, twelve}, {2.5f, twelve}};
  for (const auto& c : cases) EXPECT_EQ(circleAround({100, 100}, c.radius), c.pixels) << c.radius;
}

TEST(DrawCircle, VerticalRadiusIsScaledByTheAspect) {
  const PixelSet pixels = circleAround({160, 100}, 22.0f);
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const auto& [x, y] : pixels) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
    EXPECT_TRUE(pixels.count({-x, y}) && pixels.count({x, -y})) << x << "," << y;
    // The vertical radius is 22 * 213 / 256, about 18.3, which is why the outline ends at rows -18
    // and 18 below.
    const double ellipse = std::pow(x / 22.0, 2) + std::pow(y / (22.0 * 213 / 256), 2);
    EXPECT_NEAR(ellipse, 1.0, 0.15) << x << "," << y;
  }
  EXPECT_EQ(minX, -22);
  EXPECT_EQ(maxX, 22);
  EXPECT_EQ(minY, -18);
  EXPECT_EQ(maxY, 18);
  // The middle row and column meet the outline only at the four extremes.
  int onAxes = 0;
  for (const auto& [x, y] : pixels) onAxes += (x == 0 || y == 0) ? 1 : 0;
  EXPECT_EQ(onAxes, 4);
  EXPECT_TRUE(pixels.count({22, 0}) && pixels.count({0, -18}));
}

TEST(DrawCircle, ClipsEachPointToTheScreen) {
  // At this centre the circle spans columns 90 to 230 and about 58 rows each way, so nothing is
  // cut and it can serve as the reference.
  const PixelSet whole = circleAround({160, 100}, 70.0f);
  PixelSet onScreen;
  for (const auto& [x, y] : whole) {
    if (240 + x < kScreenWidth && 11 + y >= 0) onScreen.insert({x, y});
  }
  // Makes sure the case really clips; with nothing cut, the comparison below would prove nothing.
  ASSERT_LT(onScreen.size(), whole.size());
  EXPECT_EQ(circleAround({240, 11}, 70.0f), onScreen);
}

TEST(DrawCircle, MovesTheGraphicsCursorToTheCentre) {
  Display display = graphicsDisplay();
  display.drawCircle({-500, 30}, 3.0f, -1);
  EXPECT_EQ(display.graphicsCursor(), (Point{-500, 30}));
  EXPECT_TRUE(litPixels(display.page(0)).empty());
  display.drawCircle({50, 50}, 0.0f, 40);
  EXPECT_EQ(display.page(0)[50 * kScreenWidth + 50], 15);
}

TEST(DrawCircle, RefusesBadRadiiAndColours) {
  Display display = graphicsDisplay();
  // -0.6 rounds to -1 and is refused, unlike -0.4. 32767.5 is a half whose even neighbour is
  // 32768, so it already overflows, but a large negative radius counts as illegal, not as
  // overflow.
  const struct {
    float radius;
    int colour;
    ShowErrorKind kind;
  } cases[] = {{-1.0f, 1, ShowErrorKind::IllegalFunctionCall},
               {-0.6f, 1, ShowErrorKind::IllegalFunctionCall},
               {-40000.0f, 1, ShowErrorKind::IllegalFunctionCall},
               {5.0f, -2, ShowErrorKind::IllegalFunctionCall},
               {32767.5f, 1, ShowErrorKind::Overflow},
               {32768.0f, 1, ShowErrorKind::Overflow},
               {1e30f, 1, ShowErrorKind::Overflow},
               {NAN, 1, ShowErrorKind::Overflow}};
  for (const auto& c : cases) {
    try {
      display.drawCircle({100, 100}, c.radius, c.colour);
      ADD_FAILURE() << c.radius << " " << c.colour;
    } catch (const ShowError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.radius << " " << c.colour;
    }
  }
  EXPECT_TRUE(litPixels(display.page(0)).empty());
  // There is no expectation here because a thrown error alone would fail the test.
  display.drawCircle({100, 100}, 32767.4f, 1);  // the largest radius: drawn, all off the screen
}

}  // namespace
}  // namespace turfo
