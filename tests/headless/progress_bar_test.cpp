// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/progress_bar.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/headless/frame_clock.h"
#include "platform/scripted/key_script_text.h"

namespace turfo {
namespace {

using std::chrono::seconds;

TEST(ProgressBar, TimeLeftFollowsThePaceOfTheWorkSoFar) {
  EXPECT_EQ(timeLeftText(seconds(3), 0, 400), "-:-- left");
  EXPECT_EQ(timeLeftText(seconds(10), 40, 400), "1:30 left");  // a tenth in 10 s: 90 s more
  EXPECT_EQ(timeLeftText(seconds(30), 200, 400), "0:30 left");
  EXPECT_EQ(timeLeftText(seconds(45), 400, 400), "0:00 left");
  EXPECT_EQ(timeLeftText(seconds(700), 20, 400), "221:40 left");
}

// A picture sequence writes every frame; a video encodes only the frames whose picture
// changed, which the long still stretches of the show leave out.
TEST(ProgressBar, WorkIsEveryFrameOfASequenceAndEveryChangeOfAVideo) {
  constexpr int kFps = 10;
  const KeyScript keys = {*scriptedKeyFrom("0:space", "--key")};
  const RecordingWork sequence = plannedWork(keys, kFps, false, true);
  const RecordingWork video = plannedWork(keys, kFps, true, false);
  const RecordingWork both = plannedWork(keys, kFps, true, true);
  const Unit end = sequence.endUnit();
  EXPECT_EQ(sequence.total(), firstFrameFrom(end, kFps) + 1);
  EXPECT_EQ(sequence.before(unitOfFrame(7, kFps)), 7);
  EXPECT_EQ(sequence.before(unitOfFrame(7, kFps) + 1), 8);
  EXPECT_GT(video.total(), 10);
  EXPECT_LT(video.total(), sequence.total() / 2);
  EXPECT_EQ(both.total(), sequence.total() + video.total());
  const Unit half = end / 2;
  EXPECT_EQ(both.before(half), sequence.before(half) + video.before(half));
  EXPECT_EQ(video.before(0), 0);
  // The final picture's frame, at or after the end unit, is the last step.
  EXPECT_EQ(video.before(end), video.total() - 1);
  EXPECT_EQ(video.before(std::numeric_limits<Unit>::max()), video.total());
}

}  // namespace
}  // namespace turfo
