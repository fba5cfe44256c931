// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/progress_bar.h"

#include <gtest/gtest.h>

namespace turfo {
namespace {

using std::chrono::seconds;

TEST(ProgressBar, TimeLeftFollowsThePaceSoFar) {
  EXPECT_EQ(timeLeftText(seconds(3), 0), "-:-- left");
  EXPECT_EQ(timeLeftText(seconds(10), 100), "1:30 left");  // a tenth in 10 s: 90 s more
  EXPECT_EQ(timeLeftText(seconds(30), 500), "0:30 left");
  EXPECT_EQ(timeLeftText(seconds(45), 1000), "0:00 left");
  EXPECT_EQ(timeLeftText(seconds(700), 50), "221:40 left");
}

}  // namespace
}  // namespace turfo
