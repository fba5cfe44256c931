// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/random_source.h"

#include <gtest/gtest.h>

namespace turfo {
namespace {

// Pins the sequence a RandomSource gives: a new one starts at seed 327,680, and each draw moves
// the seed on and returns it divided by 2^24. Two instances drawn in step must agree, so neither
// may disturb the other.
TEST(RandomSource, FirstTenValuesOfEveryRun) {
  const std::pair<std::uint32_t, double> table[] = {
      {11'837'123, 0.7055475116}, {8'949'370, 0.5334240198},  {9'722'709, 0.5795186162},
      {4'858'052, 0.2895624638},  {5'065'847, 0.3019480109},  {12'997'982, 0.7747400999},
      {235'177, 0.0140176415},    {12'762'824, 0.7607235909}, {13'664'875, 0.8144900203},
      {11'895'682, 0.7090379000},
  };
  RandomSource random;
  EXPECT_EQ(random.seed(), 327'680U);
  for (const auto& [seed, value] : table) {
    const float drawn = random.nextRandom();
    EXPECT_EQ(random.seed(), seed);
    // Exact comparison works because the table's seeds are below 2^24, which a float holds
    // exactly, and dividing by a power of two loses no bits.
    EXPECT_EQ(drawn, static_cast<float>(seed) / 16'777'216.0F);
    EXPECT_NEAR(drawn, value, 1e-10);
  }
  EXPECT_EQ(random.drawn(), 10U);
}

TEST(RandomSource, StaysInTheUnitIntervalAndRepeatsAcrossRuns) {
  RandomSource first;
  RandomSource second;
  for (int i = 0; i < 100'000; ++i) {
    const float value = first.nextRandom();
    ASSERT_EQ(value, second.nextRandom());
    ASSERT_GE(value, 0.0F);
    ASSERT_LT(value, 1.0F);
  }
  EXPECT_EQ(first.drawn(), 100'000U);
}

}  // namespace
}  // namespace turfo
