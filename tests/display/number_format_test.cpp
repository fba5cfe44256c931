// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "display/private/number_format.h"
#include "support/show_error.h"

namespace turfo {
namespace {

// The text is the complete output, including the sign column in front and the space behind.
struct FormatCase {
  float value;
  const char* text;
};

// The fixture holds no state; it only lets the three tables below share one test body.
class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, PrintsTheExpectedCharacters) {
  EXPECT_EQ(formatNumber(GetParam().value), GetParam().text);
}

// A value that is not negative gets a space where the minus would stand, and so does -0. Below
// one, the zero before the point is dropped, so 0.5 prints as .5.
INSTANTIATE_TEST_SUITE_P(Examples, NumberFormat,
                         ::testing::Values(FormatCase{0.0f, " 0 "}, FormatCase{-0.0f, " 0 "},
                                           FormatCase{487.0f, " 487 "}, FormatCase{1.5f, " 1.5 "},
                                           FormatCase{0.5f, " .5 "}, FormatCase{-2.0f, "-2 "},
                                           FormatCase{1e7f, " 1E+07 "},
                                           FormatCase{1e-8f, " 1E-08 "}));

// At most seven significant digits are printed. Whole numbers stay fixed up to 9999999, and small
// values as long as their last digit is no further right than 10^-7: 1e-7 is fixed, 1.5e-7 is not.
// The largest single is really 3.40282346...E+38, so its eighth digit is 4 and it rounds down to
// 3.402823.
INSTANTIATE_TEST_SUITE_P(
    Notation, NumberFormat,
    ::testing::Values(FormatCase{9999999.0f, " 9999999 "},  // largest fixed whole number
                      FormatCase{1234567.0f, " 1234567 "},
                      FormatCase{123456792.0f, " 1.234568E+08 "}, FormatCase{-1.5e10f, "-1.5E+10 "},
                      FormatCase{0.1f, " .1 "},  // exact value .100000001...
                      FormatCase{0.001234f, " .001234 "},
                      FormatCase{1e-7f, " .0000001 "},   // last digit at 10^-7
                      FormatCase{1.5e-7f, " 1.5E-07 "},  // last digit at 10^-8
                      FormatCase{12.25f, " 12.25 "}, FormatCase{-0.75f, "-.75 "},
                      FormatCase{3.4028235e38f, " 3.402823E+38 "},
                      FormatCase{1e-40f, " 9.999946E-41 "}));  // subnormal single

// The eighth significant digit decides, and a 5 rounds up: 12345675 becomes 1.234568E+07 while
// 12345674 stays at 1.234567E+07. In 12999995 the carry runs through the nines to 1.300000, and
// the trailing zeros are dropped.
INSTANTIATE_TEST_SUITE_P(
    RoundingOnTheEighthDigit, NumberFormat,
    ::testing::Values(FormatCase{1234567.5f, " 1234568 "},  // half up, not to even
                      FormatCase{1234568.5f, " 1234569 "},  // half up where even rounds down
                      FormatCase{8388607.5f, " 8388608 "},
                      FormatCase{12345674.0f, " 1.234567E+07 "},
                      FormatCase{12345675.0f, " 1.234568E+07 "},
                      FormatCase{12999995.0f, " 1.3E+07 "},  // carry through the nines
                      FormatCase{0.3f, " .3 "},              // .300000011920...
                      FormatCase{0.7f, " .7 "},              // .699999988079...
                      FormatCase{2.0f / 3.0f, " .6666667 "}));

// These values have no digits to print. A call that returns normally is recorded as a failure, and
// the loop goes on to the next value.
TEST(NumberFormatErrors, NonFiniteValuesOverflow) {
  for (const float value :
       {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()}) {
    try {
      formatNumber(value);
      ADD_FAILURE() << "no error for " << value;
    } catch (const ShowError& error) {
      EXPECT_EQ(error.kind(), ShowErrorKind::Overflow);
    }
  }
}

}  // namespace
}  // namespace turfo
