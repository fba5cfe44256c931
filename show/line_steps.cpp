// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/private/line_steps.h"

namespace turfo {

void drawLines(Display& display, std::span<const LineStep> steps) {
  for (const LineStep& step : steps) {
    display.drawLine(step.from, step.to, step.colour, step.shape);
  }
}

void drawFilledOutline(Display& display, int colour, std::initializer_list<Point> path,
                       Point seed) {
  // The path needs at least two points, since both are read unchecked; exactly two give just the
  // segment. The finished outline must enclose the seed, or the fill spreads beyond it.
  const Point* point = path.begin();
  display.drawLine(point[0], point[1], colour, LineShape::Segment);
  for (point += 2; point != path.end(); ++point) {
    display.lineTo(*point, colour);
  }
  display.floodFill(seed, colour);
}

}  // namespace turfo
