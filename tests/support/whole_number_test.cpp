// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/whole_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace turfo {
namespace {

// Checks that wholeNumber accepts text only if it is made wholly of decimal digits and its value
// is at most an inclusive limit, and otherwise gives nullopt. This constant lets the table reach
// the edge of the 64-bit range.
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

TEST(WholeNumber, DecimalDigitsUpToTheHighestAndNothingElse) {
  struct Case {
    std::string_view text;
    std::int64_t highest;
    std::optional<std::int64_t> expected;
  };
  // Length alone can't decide overflow: 27 characters of zeros ending in 1 still give 1, while
  // 9223372036854775808, one past the largest value, must be refused without wrapping round.
  const Case cases[] = {
      {"0", 10, 0},
      {"007", 10, 7},
      {"000", 10, 0},
      {"00x", 10, std::nullopt},
      {"10", 10, 10},
      {"11", 10, std::nullopt},
      {"1000000000", 1'000'000'000, 1'000'000'000},
      {"1000000001", 1'000'000'000, std::nullopt},
      {"9223372036854775807", kLargest, kLargest},
      {"9223372036854775808", kLargest, std::nullopt},
      {"99999999999999999999", kLargest, std::nullopt},
      {"000000000000000000000000001", kLargest, 1},
      {"", 10, std::nullopt},
      {"-1", 10, std::nullopt},
      {"+1", 10, std::nullopt},
      {" 1", 10, std::nullopt},
      {"1 ", 10, std::nullopt},
      {"1e3", 10000, std::nullopt},
      {"0x1", 10, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(wholeNumber(c.text, c.highest), c.expected) << c.text;
}

}  // namespace
}  // namespace turfo
