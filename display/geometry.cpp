// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/geometry.h"

#include "support/rounding.h"
#include "support/show_error.h"

namespace turfo {
namespace {

// Coordinates are 16-bit signed; anything else (NaN included) cannot be represented.
int coordinateFrom(float value) {
  const double rounded = roundHalfEven(static_cast<double>(value));
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw ShowError(ShowErrorKind::Overflow);
  return static_cast<int>(rounded);
}

}  // namespace

Point pointFrom(float x, float y) {
  return Point{coordinateFrom(x), coordinateFrom(y)};
}

}  // namespace turfo
