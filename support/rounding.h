// SPDX-License-Identifier: GPL-2.0-or-later
// Rounding halves to even.
#pragma once

#include <cmath>

namespace turfo {

// The show's only conversion from a number to an integer: nearest, halves to even
// (7.5 gives 8, 16042.5 gives 16042). Relies on the default floating-point rounding mode.
inline double roundHalfEven(double value) {
  return std::nearbyint(value);
}

}  // namespace turfo
