// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "sound/show_clock.h"
#include "tests/sound/scripted_run.h"

namespace turfo {
namespace {

using testing::Clock;

// These tests pin down when a sleep ends: on a clock tick counted from the call, or earlier at the
// unit of a key that arrives during it. Each test scripts its keys on a fresh clock before
// sleeping, because time moves only inside the clock's own calls. Sound already queued keeps
// playing meanwhile and does not hold the sleep up.
constexpr KeyPress kSpace{' ', 57};

TEST(SleepSeconds, EndsOnTheLimitthClockTickAfterTheCall) {
  struct Case {
    Unit calledAt;
    std::int32_t seconds;
    Unit endsAt;
  };
  // Ticks fall on multiples of 32 units, and the counts fit 18.2 ticks a second, rounded: 3
  // seconds make 54.6, so 55. A call at 31 has its first tick at 32 and ends at 576, but a call at
  // 32 has to wait for 64 and ends a tick later.
  const Case cases[] = {
      {0, 1, 18 * 32},  {16, 1, 18 * 32},  {31, 1, 18 * 32},
      {32, 1, 19 * 32}, {0, 2, 36 * 32},   {0, 3, 55 * 32},
      {0, 4, 73 * 32},  {0, 10, 182 * 32}, {100, 5, 128 + 90 * 32},  // first tick at 128
  };
  for (const Case& c : cases) {
    Clock clock;
    if (c.calledAt > 0) clock.runTo(c.calledAt);
    clock.tones.sleepSeconds(c.seconds);
    EXPECT_EQ(clock.tones.now(), c.endsAt) << c.calledAt << " " << c.seconds;
  }
}

TEST(SleepSeconds, KeyEndsItAtItsUnitAndStaysForThePoll) {
  Clock clock;
  clock.pressAt(200, kSpace);
  clock.tones.sleepSeconds(1);
  EXPECT_EQ(clock.tones.now(), 200);
  EXPECT_EQ(pollKey(clock.keys), " ");
  EXPECT_EQ(pollKey(clock.keys), "");
}

TEST(SleepSeconds, ModifierAloneEndsItAndLeavesNothingToPoll) {
  Clock clock;
  clock.modifierAt(300);
  clock.tones.sleepSeconds(1);
  EXPECT_EQ(clock.tones.now(), 300);
  EXPECT_TRUE(clock.keys.empty());
}

TEST(SleepSeconds, KeyPressedBeforeTheCallDoesNotShortenIt) {
  Clock clock;
  clock.pressAt(50, kSpace);
  clock.runTo(50);  // the key arrives at the unit of the call
  clock.tones.sleepSeconds(1);
  // The first tick after 50 is at 64, and 17 more make the 18 of one second.
  EXPECT_EQ(clock.tones.now(), 64 + 17 * 32);
  EXPECT_EQ(pollKey(clock.keys), " ");
}

TEST(SleepSeconds, WithoutLimitOnlyAKeyEndsIt) {
  for (const std::int32_t seconds : {0, -1, 131072}) {
    Clock clock;
    // The key has to be scripted before the sleep, since nothing else would end one without a
    // limit.
    clock.pressAt(100000, kSpace);
    clock.tones.sleepSeconds(seconds);
    EXPECT_EQ(clock.tones.now(), 100000) << seconds;
  }
}

TEST(SleepSeconds, QueuedSoundPlaysOnAndIsNotWaitedFor) {
  Clock clock;
  clock.tones.tone(440, 10.0F);  // 330 units
  clock.tones.tone(880, 43.0F);  // 1419 units
  clock.tones.sleepSeconds(1);
  EXPECT_EQ(clock.tones.now(), 576);
  ASSERT_EQ(clock.started().size(), 2U);
  EXPECT_EQ(clock.started()[1].unit, 331);
  // The second tone sounds until 1749, long after the sleep ended at 576.
  EXPECT_TRUE(clock.tones.running());
}

}  // namespace
}  // namespace turfo
