// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/sound_prelude.h"

#include <gtest/gtest.h>

#include <vector>

namespace turfo {
namespace {

// Feeds changes at the given units to a SoundPrelude that ends at `until` and returns the units of
// those it keeps, which the test compares for long, short and empty runs.
std::vector<Unit> unitsKept(Unit until, const std::vector<Unit>& changes) {
  SoundPrelude prelude(until);
  for (const Unit unit : changes) prelude.add(SoundEvent{unit, std::nullopt});
  std::vector<Unit> kept;
  for (const SoundEvent& change : prelude.changes()) kept.push_back(change.unit);
  return kept;
}

TEST(SoundPrelude, KeepsTheChangesFromTheLastOneASettlingTimeBeforeItsUnit) {
  constexpr Unit kUntil = 10'000;
  constexpr Unit kSettled = kUntil - SoundPrelude::kSettlingUnits;
  // The change at kSettled - 1 replaces those at 1 and 500, and everything after it stays.
  EXPECT_EQ(unitsKept(kUntil, {1, 500, kSettled - 1, kSettled + 1, kUntil}),
            (std::vector<Unit>{kSettled - 1, kSettled + 1, kUntil}));
  EXPECT_EQ(unitsKept(kUntil, {1, kSettled, kSettled}),
            (std::vector<Unit>{kSettled}));  // the later of two at one unit
  // No change is old enough to replace another here, so none is dropped.
  EXPECT_EQ(unitsKept(kUntil, {kSettled + 5, kUntil - 1}),
            (std::vector<Unit>{kSettled + 5, kUntil - 1}));  // all of a short run
  EXPECT_TRUE(unitsKept(kUntil, {}).empty());
}

}  // namespace
}  // namespace turfo
