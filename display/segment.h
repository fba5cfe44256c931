// SPDX-License-Identifier: GPL-2.0-or-later
// Clipping and rasterising a line segment as the display draws it.
#pragma once

#include <cstdlib>
#include <optional>

#include "display/geometry.h"

namespace turfo {

struct Segment {
  Point from;
  Point to;
};

// Cuts the segment from `p` to `q` to the screen with the display's integer arithmetic, which
// rounds each cut to the nearest pixel in two truncating stages. Empty when nothing of it lies
// on the screen. The ends may come back exchanged.
std::optional<Segment> clipSegment(Point p, Point q);

// Calls plot(x, y) for each pixel of the segment between `a` and `b`, from its left end (the
// first point when both share a column). The minor coordinate steps once the exact line is a
// quarter of a pixel past the current row or column, so either order gives the same pixels.
template <typename Plot>
void rasteriseSegment(Point a, Point b, Plot&& plot) {
  const Point left = b.x < a.x ? b : a;
  const Point right = b.x < a.x ? a : b;
  const int dx = right.x - left.x;
  const int dy = right.y - left.y;
  const int step = dy >= 0 ? 1 : -1;
  const int n = std::abs(dy);
  int x = left.x;
  int y = left.y;
  if (n < dx) {
    int error = 4 * n - dx;
    for (int k = 0; k <= dx; ++k, ++x) {
      plot(x, y);
      if (error >= 0) {
        y += step;
        error += 4 * (n - dx);
      } else {
        error += 4 * n;
      }
    }
    return;
  }
  // Steep, or a single column (dx = 0 never steps sideways because the error stays negative).
  int error = 4 * dx - n;
  for (int k = 0; k <= n; ++k, y += step) {
    plot(x, y);
    if (error >= 0) {
      ++x;
      error += 4 * (dx - n);
    } else {
      error += 4 * dx;
    }
  }
}

}  // namespace turfo
