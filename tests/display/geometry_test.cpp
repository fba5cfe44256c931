// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/geometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/show_error.h"

namespace turfo {
namespace {

// Ties go to the even neighbour, so 0.5 gives 0 but 1.5 gives 2. The tie -32768.5 goes to -32768
// and just stays in range.
TEST(PointFrom, RoundsHalvesToEven) {
  EXPECT_EQ(pointFrom(0.5f, 1.5f), (Point{0, 2}));
  EXPECT_EQ(pointFrom(-2.5f, 2.4999f), (Point{-2, 2}));
  EXPECT_EQ(pointFrom(250.6f, -0.4f), (Point{251, 0}));
  EXPECT_EQ(pointFrom(32767.4f, -32768.5f), (Point{32767, -32768}));
}

// The range applies after rounding: 32767.5 is a tie that goes to 32768, one too many. Both
// coordinates are checked.
TEST(PointFrom, CoordinatesBeyondSixteenBitsOverflow) {
  for (const float bad : {32767.5f, 40000.0f, -32769.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
    try {
      pointFrom(bad, 0.0f);
      ADD_FAILURE() << bad;
    } catch (const ShowError& error) {
      EXPECT_EQ(error.kind(), ShowErrorKind::Overflow) << bad;
    }
    EXPECT_THROW(pointFrom(0.0f, bad), ShowError) << bad;
  }
}

}  // namespace
}  // namespace turfo
