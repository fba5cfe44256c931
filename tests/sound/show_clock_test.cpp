// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/show_clock.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/show_error.h"
#include "tests/sound/scripted_run.h"

namespace turfo {
namespace {

using testing::Clock;

// The boot screen's typing: each call's return unit and the units its entry sounds.
TEST(ShowClock, TypingSequenceKeepsTwoTonesAheadOfTheSpeaker) {
  // The first two calls return at 0 because they only fill the queue. The third waits until 1419,
  // the last unit of the first tone, and each later call likewise returns on the last unit of the
  // tone two places before it.
  struct Call {
    int frequency;
    float duration;
    Unit returnsAt;
    Unit soundsFrom;
    Unit soundsTo;
  };
  const Call calls[] = {
      {19000, 43.0F, 0, 1, 1419},   {19000, 1.0F, 0, 1420, 1452},     {40, 0.1F, 1419, 1453, 1455},
      {58, 0.1F, 1452, 1456, 1458}, {19000, 27.0F, 1455, 1459, 2349}, {40, 0.1F, 1458, 2350, 2352},
      {58, 0.1F, 2349, 2353, 2355},
  };
  Clock clock;
  for (const Call& call : calls) {
    clock.tones.tone(call.frequency, call.duration);
    EXPECT_EQ(clock.tones.now(), call.returnsAt) << call.frequency << " " << call.duration;
  }
  clock.playOut();
  // The size is asserted first because the loop below indexes the started sounds by call number.
  ASSERT_EQ(clock.started().size(), std::size(calls));
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    const auto sound = clock.started()[i];
    EXPECT_EQ(sound.unit, calls[i].soundsFrom) << "call " << i;
    EXPECT_EQ(sound.lastUnit(), calls[i].soundsTo) << "call " << i;
    EXPECT_EQ(sound.entry.frequency, calls[i].frequency);
    EXPECT_EQ(sound.entry.kind, EntryKind::Tone);
  }
}

TEST(ShowClock, DurationsInTicksBecomeSoundUnits) {
  // From 1.0 up a tick is worth 33 units, so 43 ticks give 1419. Fractions of a unit are dropped:
  // 0.2 ticks would be 6.6 units and gives 6. 2000 ticks would be 66000 units, more than the 65535
  // an entry is clipped to.
  const std::pair<float, int> table[] = {
      {0.1F, 3},    {0.2F, 6},        {0.4F, 13},        {0.5F, 16},    {1.0F, 33},
      {8.0F, 264},  {9.0F, 297},      {10.0F, 330},      {11.0F, 363},  {12.0F, 396},
      {14.0F, 462}, {16.0F, 528},     {18.0F, 594},      {19.0F, 627},  {20.0F, 660},
      {22.0F, 726}, {27.0F, 891},     {33.0F, 1089},     {43.0F, 1419}, {44.0F, 1452},
      {0.03F, 1},   {2000.0F, 65535}, {65535.4F, 65535},  // long tones are clipped
  };
  for (const auto& [duration, units] : table) {
    Clock clock;
    clock.tones.tone(500, duration);
    // A tone queued at unit 0 starts at unit 1, and its entry already carries the full length, so
    // there is no need to play it out.
    clock.runTo(1);
    ASSERT_EQ(clock.started().size(), 1U) << duration;
    EXPECT_EQ(clock.started()[0].entry.length, units) << duration;
  }
}

TEST(ShowClock, ArgumentsOutOfRangeAreIllegalAndQueueNothing) {
  // 36 and 32768 lie just outside the range of 37 to 32767. NaN has its own row because every
  // ordered comparison with it is false, so a range check can treat it differently from infinity.
  const std::pair<int, float> table[] = {
      {36, 1.0F},
      {1, 1.0F},
      {-1, 1.0F},
      {32768, 1.0F},
      {440, -1.0F},
      {440, 65535.5F},  // rounds to 65536 ticks
      {440, std::numeric_limits<float>::infinity()},
      {440, std::numeric_limits<float>::quiet_NaN()},
  };
  for (const auto& [frequency, duration] : table) {
    Clock clock;
    try {
      clock.tones.tone(frequency, duration);
      // This failure is not fatal, so the remaining rows are still tried.
      ADD_FAILURE() << frequency << " " << duration << " was accepted";
    } catch (const ShowError& error) {
      EXPECT_EQ(error.kind(), ShowErrorKind::IllegalFunctionCall);
      EXPECT_STREQ(error.what(), "Illegal function call");
    }
    EXPECT_EQ(clock.tones.queued(), 0U);
    EXPECT_FALSE(clock.tones.running());
  }
}

TEST(ShowClock, FrequencyRangeEdgesPlay) {
  Clock clock;
  clock.tones.tone(37, 1.0F);
  clock.tones.tone(32767, 1.0F);
  clock.tones.tone(0, 1.0F);  // silent, but it counts as a tone
  // The third call waited for the first tone to reach its last unit, 33, just as it would have for
  // an audible third tone.
  EXPECT_EQ(clock.tones.now(), 33);
  clock.playOut();
  ASSERT_EQ(clock.started().size(), 3U);
  EXPECT_EQ(clock.started()[0].entry.frequency, 37);
  EXPECT_EQ(clock.started()[1].entry.frequency, 32767);
  EXPECT_EQ(clock.started()[2].entry, (ToneEntry{EntryKind::Tone, 0, 33}));
}

TEST(ShowClock, TooShortToneNeitherQueuesNorWaits) {
  Clock clock;
  clock.tones.tone(440, 10.0F);
  clock.tones.tone(440, 10.0F);
  ASSERT_TRUE(clock.tones.isBusy());
  // With two tones pending, a tone of normal length would wait here. This one comes to less than a
  // unit and returns at unit 0 with the queue as it was.
  clock.tones.tone(440, 0.01F);
  EXPECT_EQ(clock.tones.now(), 0);
  EXPECT_EQ(clock.tones.queued(), 2U);
  EXPECT_EQ(clock.tones.pendingTones(), 2);
}

TEST(ShowClock, ZeroDurationStopsEverythingAtOnce) {
  Clock clock;
  clock.tones.tone(440, 10.0F);
  clock.tones.tone(440, 10.0F);
  // At unit 100 the first tone, 330 units long, is sounding and the second is still queued, so the
  // zero duration has both to clear.
  clock.runTo(100);
  clock.tones.tone(440, 0.0F);
  EXPECT_EQ(clock.stopped(), std::vector<Unit>{100});
  EXPECT_EQ(clock.tones.queued(), 0U);
  EXPECT_EQ(clock.tones.pendingTones(), 0);
  EXPECT_EQ(clock.tones.remainingUnits(), 0);
  EXPECT_FALSE(clock.tones.running());
  // The second tone would have started at 331. Running well past that shows it was dropped and not
  // just delayed.
  clock.runTo(1000);
  EXPECT_EQ(clock.started().size(), 1U);
}

TEST(ShowClock, PlayerStopsWhenDryAndRestartsOnTheNextTone) {
  Clock clock;
  clock.tones.tone(440, 1.0F);  // sounds 1 to 33
  // Unit 33 is the last one the tone sounds. The player only finds its queue empty at 34, and that
  // is when it stops.
  clock.runTo(33);
  EXPECT_TRUE(clock.tones.running());
  clock.runTo(34);
  EXPECT_FALSE(clock.tones.running());
  clock.runTo(100);
  clock.tones.tone(880, 1.0F);
  EXPECT_EQ(clock.tones.now(), 100);
  clock.playOut();
  ASSERT_EQ(clock.started().size(), 2U);
  EXPECT_EQ(clock.started()[1].unit, 101);
}

TEST(ShowClock, BackgroundModeNeverWaitsForBusy) {
  Clock clock;
  clock.tones.setMode(PlaybackMode::Background);
  // In the default mode the third of these calls would already have waited.
  for (int i = 0; i < 5; ++i) clock.tones.tone(440, 1.0F);
  EXPECT_EQ(clock.tones.now(), 0);
  EXPECT_EQ(clock.tones.pendingTones(), 5);
}

TEST(ShowClock, FullQueueStartsThePlayerAndWaitsForItsFirstTake) {
  Clock clock;
  // Gaps appended directly do not start the player, so the queue can be filled to the brim while
  // time stands at 0.
  for (std::size_t i = 0; i < ShowClock::kQueueCapacity; ++i) {
    clock.tones.appendEntry(EntryKind::Gap, 0, 5);
  }
  EXPECT_FALSE(clock.tones.running());
  EXPECT_EQ(clock.tones.now(), 0);
  // There is no room for this entry until the player takes one. It starts, takes the first gap at
  // unit 1 and frees the slot, so the queue is full again on return.
  clock.tones.appendEntry(EntryKind::Tone, 440, 5);
  EXPECT_EQ(clock.tones.now(), 1);
  EXPECT_EQ(clock.tones.queued(), ShowClock::kQueueCapacity);
  EXPECT_EQ(clock.tones.pendingTones(), 1);
  // The first gap sounds from 1 to 5, so the next slot comes free at unit 6.
  clock.tones.appendEntry(EntryKind::Tone, 440, 5);
  EXPECT_EQ(clock.tones.now(), 6);
}

}  // namespace
}  // namespace turfo
