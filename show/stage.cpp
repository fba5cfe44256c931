// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/stage.h"

namespace turfo {

void Stage::plotRandomPoint(double height, double top, int colour) const {
  const double x = 320.0 * r();
  // With height 50 and top 100, a draw of 0.5 gives y 125.
  const double y = height * r() + top;
  display.setPixel(at(x, y), colour);
}

}  // namespace turfo
