// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sound_level.h"

#include <gtest/gtest.h>

namespace turfo {
namespace {

TEST(SoundLevel, StepsByTenWithinTheRangeAndMutingKeepsTheVolume) {
  SoundLevel level{95, false};
  level.louder();
  // 95 + 10 stops at 100, so two steps down give 80.
  EXPECT_EQ(level.percent, 100);
  level.softer();
  level.softer();
  EXPECT_EQ(level.percent, 80);
  EXPECT_FLOAT_EQ(level.gain(), 0.8F);
  level.toggleMute();
  // Muting silences the gain only; percent stays 80, which unmuting brings back.
  EXPECT_EQ(level.gain(), 0.0F);
  EXPECT_EQ(level.description(), "Volume 80 % (muted)");
  level.toggleMute();
  EXPECT_FLOAT_EQ(level.gain(), 0.8F);
  SoundLevel quiet{5, true};
  quiet.softer();
  // 5 - 10 stops at 0.
  EXPECT_EQ(quiet.percent, 0);
  EXPECT_EQ(quiet.gain(), 0.0F);
}

}  // namespace
}  // namespace turfo
