// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/private/lawn_pictures.h"

#include <optional>

namespace turfo {

namespace {

constexpr int kLightBlade = 11;
constexpr int kDarkBlade = 3;
// Inside both bubbles, off their centres.
constexpr Point kBubbleFillSeed{280, 90};

}  // namespace

void drawGrass(const Stage& stage, Single grassHeight, double baseY, bool withGaps) {
  // Tips are measured from kLawnBaseY, not baseY, so another baseY moves only the roots: height 10
  // gives top 140 either way.
  const double top = kLawnBaseY - grassHeight;
  countedLoop(0, 320, 1, [&](Single x) {
    // One draw decides the whole column, later lines covering earlier ones: 1.5 leaves it alone, 3
    // draws a light blade, 5.5 a dark one too, 7 with gaps also a black line.
    const Single b = single(8.0 * stage.r());
    if (b > 2) {
      // Separate statements fix the order of the random draws, which C++ leaves open between
      // arguments; u = 0.25 leans the tip 2 pixels right.
      const double u = stage.r();
      const double v = stage.r();
      stage.display.drawLine(at(x, baseY), at(x + 4.0 - 8.0 * u, top + 3.0 * v), kLightBlade);
    }
    if (b > 5) {
      const double w = stage.r();
      stage.display.drawLine(at(x, baseY), at(x, top + 2.0 * w), kDarkBlade);
    }
    if (withGaps && b > 6) {
      stage.display.drawLine(at(x, baseY), at(x, top), 0);
    }
  });
}

void printLawnCounter(Display& display, std::string_view before, Single counter,
                      std::string_view after) {
  display.locate(13, 8);
  display.printText(before, false);
  display.printNumber(counter);
  display.printText(after);
}

// The fill stops at white, which is also the foreground colour wherever this is drawn.
void drawTrailDisc(Display& display, const TrailDisc& disc) {
  display.fillDisc(disc.centre, disc.radius, 15, -1);
}

void eraseTrailDisc(Display& display, const TrailDisc& disc) {
  display.fillDisc(disc.centre, 0, 0, -1);
}

void drawThoughtBubble(Display& display, Point centre, Single radius) {
  display.drawCircle(centre, radius, -1);
  // Both fills start at the one fixed seed, so it must lie inside the inner circle; for radius 22
  // the second stops at 20 and leaves the ring white.
  display.floodFill(kBubbleFillSeed, 15);
  display.drawCircle(centre, single(radius - 2.0), 0);
  display.floodFill(kBubbleFillSeed, 0);
}

void printInBubble(Display& display, std::initializer_list<BubbleLine> lines) {
  display.setColour(14);
  std::optional<int> row = 11;
  for (const BubbleLine& line : lines) {
    display.locate(row, line.column);
    display.printText(line.text);
    row.reset();  // the line break has moved the cursor to the next row
  }
}

}  // namespace turfo
