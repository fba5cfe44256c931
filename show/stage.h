// SPDX-License-Identifier: GPL-2.0-or-later
// The context the steps of the scenes draw and play with, in the script's notation.
#pragma once

#include "display/display.h"
#include "show/single.h"
#include "sound/show_clock.h"
#include "support/random_source.h"

namespace turfo {

// What the steps of the scenes work with, in the script's notation: the display, r for one
// random value, and tone with a frequency given by a formula.
//
// The scene code draws every random value into a named local, in a statement of its own:
// C++ leaves the order in which a call's arguments are evaluated unspecified, and the values
// must come in the script's order (x before y, the first point before the second).
struct Stage {
  Display& display;
  RandomSource& random;
  ShowClock& clock;

  double r() const { return random.nextRandom(); }
  void tone(double frequency, Single duration) const { clock.tone(integer(frequency), duration); }
  // One pixel at (320 * r, height * r + top), x drawn first.
  void plotRandomPoint(double height, double top, int colour) const;
};

// A point whose coordinates the script computes: each is stored as a single, then rounded to
// a pixel.
inline Point at(double x, double y) {
  return pointFrom(single(x), single(y));
}

}  // namespace turfo
