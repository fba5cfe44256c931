// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/display.h"
#include "display/private/drawing_arguments.h"
#include "support/rounding.h"
#include "support/show_error.h"

namespace turfo {
namespace {

// Vertical distances shrink by 213/256 so that circles look round on the screen's tall pixels.
int verticalScale(int v) {
  // Adding 128, half the divisor, rounds to nearest for the non-negative distances passed here:
  // 100 gives 21428 / 256 = 83.
  return (213 * v + 128) / 256;
}

int circleRadius(float radius) {
  const double rounded = roundHalfEven(static_cast<double>(radius));
  if (rounded < 0.0) illegalFunctionCall();
  // Written as a negated comparison so that NaN, which passes the test above, is caught here as
  // well.
  if (!(rounded < 32768.0)) throw ShowError(ShowErrorKind::Overflow);
  return static_cast<int>(rounded);
}

}  // namespace

void Display::drawCircle(Point centre, float radius, int colour) {
  requireGraphics(mode_);
  const int r = circleRadius(radius);
  const int paint = drawingColour(colour, foreground_);
  int x = 0;
  int y = r;
  int d = 1 - r;
  for (;;) {
    const int sx = verticalScale(x);
    const int sy = verticalScale(y);
    plot(centre.x + y, centre.y - sx, paint);
    plot(centre.x - x, centre.y - sy, paint);
    plot(centre.x - y, centre.y + sx, paint);
    plot(centre.x + x, centre.y + sy, paint);
    plot(centre.x + x, centre.y - sy, paint);
    plot(centre.x - y, centre.y - sx, paint);
    plot(centre.x - x, centre.y + sy, paint);
    plot(centre.x + y, centre.y + sx, paint);
    // Tested after plotting, so the diagonal points are drawn and radius 0 still paints its
    // centre.
    if (x >= y) break;
    if (d >= 0) {
      // Uses y before it is decremented. For radius 2, d goes from -1 to 2 at x = 1, then to 0
      // here and to 5 below.
      d = d - 2 * y + 2;
      --y;
    }
    d = d + 2 * x + 3;
    ++x;
  }
  graphicsCursor_ = centre;
}

}  // namespace turfo
