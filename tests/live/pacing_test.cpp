// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/pacing.h"

#include <gtest/gtest.h>

namespace turfo {
namespace {

constexpr std::int64_t kMilli = 1'000'000;

TEST(AudibleSample, RunsOnWithTheClockUpToWhatTheCallbackConsumed) {
  const AudioPosition position{1000, 2024, 50 * kMilli};
  EXPECT_EQ(audibleSample(position, 40 * kMilli, 48'000), 1000);  // a clock read before it
  EXPECT_EQ(audibleSample(position, 50 * kMilli, 48'000), 1000);
  EXPECT_EQ(audibleSample(position, 60 * kMilli, 48'000), 1480);
  EXPECT_EQ(audibleSample(position, 70 * kMilli, 48'000), 1960);
  EXPECT_EQ(audibleSample(position, 90 * kMilli, 48'000), 2024);  // the next callback is late
}

TEST(AudibleSample, FreeRunningClockNeverStops) {
  const AudioPosition position = freeRunningFrom(5 * kMilli);
  EXPECT_EQ(audibleSample(position, 5 * kMilli + 3'600'000 * kMilli, 48'000), 3600LL * 48'000);
}

TEST(UnitAtSample, IsTheUnitWhoseFirstSampleIsAtOrBefore) {
  for (const int rate : {8'000, 22'050, 44'100, 48'000, 96'000}) {
    EXPECT_EQ(unitAtSample(-5, rate), 0);
    EXPECT_EQ(unitAtSample(0, rate), 0);
    for (Unit unit = 1; unit < 5'000; unit += 7) {
      const std::int64_t first = firstSampleOfUnit(unit, rate);
      EXPECT_EQ(unitAtSample(first, rate), unit) << rate;
      EXPECT_EQ(unitAtSample(first - 1, rate), unit - 1) << rate;
    }
    // Far into a long run nothing drifts.
    const Unit late = 10'000'000;
    EXPECT_EQ(unitAtSample(firstSampleOfUnit(late, rate), rate), late);
  }
}

TEST(NanosUntilSample, PredictsFromThePaceOfTheOutput) {
  const AudioPosition position{0, 1024, 100 * kMilli};
  EXPECT_EQ(nanosUntilSample(position, 0, 100 * kMilli, 48'000, kMilli), 0);
  EXPECT_EQ(nanosUntilSample(position, 480, 100 * kMilli, 48'000, kMilli), 10 * kMilli);
  EXPECT_EQ(nanosUntilSample(position, 480, 104 * kMilli, 48'000, kMilli), 6 * kMilli);
  EXPECT_EQ(nanosUntilSample(position, 480, 110 * kMilli, 48'000, kMilli), 0);
  // Rounded up, so a wait that ends finds the sample audible.
  EXPECT_EQ(nanosUntilSample(position, 1, 100 * kMilli, 48'000, kMilli), 20'834);
}

TEST(NanosUntilSample, WaitsAShortWhileWhenTheOutputIsHeldUp) {
  const AudioPosition position{0, 1024, 100 * kMilli};
  // Sample 2000 is past what the callback has consumed; its predicted time has gone by.
  EXPECT_EQ(nanosUntilSample(position, 2000, 200 * kMilli, 48'000, 2 * kMilli), 2 * kMilli);
}

TEST(Lead, IsRoundedUpToWholeUnits) {
  EXPECT_EQ(leadInUnits(0.060), 35);  // 34.96 units
  EXPECT_EQ(leadInUnits(0.0), 0);
}

}  // namespace
}  // namespace turfo
