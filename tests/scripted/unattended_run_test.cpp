// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/unattended_run.h"

#include <gtest/gtest.h>

#include <optional>

#include "display/screen_image.h"

namespace turfo {
namespace {

// Notes the latest unit it was told of, and what was seen at `moment` (the display just before
// time moves past it).
struct MomentProbe final : Recorder {
  MomentProbe(const Display& shown, Unit unit) : display(shown), moment(unit) {}
  void advanceTo(Unit unit) override {
    latest = unit;
    if (unit == moment + 1) seen = screenImage(display);
  }
  const Display& display;
  const Unit moment;
  Unit latest = 0;
  std::optional<RgbImage> seen;
};

TEST(UnattendedRun, AStopHoldsWhatWasSeenAtItsUnitAndNoRecorderSeesLater) {
  constexpr Unit kMoment = 30'000;  // the night scene, mid-show
  UnattendedRun whole;
  MomentProbe wholeProbe(whole.display(), kMoment);
  whole.attach(wholeProbe);
  const ShowEnding end = whole.play();
  ASSERT_NE(end.reason, ShowEndReason::Stopped);
  ASSERT_TRUE(wholeProbe.seen.has_value());

  UnattendedRun stopped;
  MomentProbe stoppedProbe(stopped.display(), kMoment);
  stopped.attach(stoppedProbe);
  EXPECT_EQ(stopped.play(kMoment), (ShowEnding{ShowEndReason::Stopped, kMoment}));
  EXPECT_EQ(stoppedProbe.latest, kMoment);
  EXPECT_EQ(screenImage(stopped.display()).rgb, wholeProbe.seen->rgb);
  EXPECT_LT(stopped.soundEvents().size(), whole.soundEvents().size());
}

}  // namespace
}  // namespace turfo
