// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/paced_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/live/pacing.h"
#include "platform/scripted/key_names.h"
#include "platform/scripted/scripted_run.h"
#include "show/show.h"

namespace turfo {
namespace {

constexpr int kRate = 48'000;

// A paced host on a fake clock that runs only while the host sleeps: what the show sees of
// the clock, and everything the host hands on, is recorded.
class FakeClockHost final : public PacedHost {
 public:
  FakeClockHost(Unit lead, Unit from) : PacedHost(lead, from) {}

  Unit audible() const { return audibleUnitAt(freeRunningFrom(0), now_, kRate, 0); }

  std::function<void(FakeClockHost&)> whileAsleep;  // runs after each sleep
  std::vector<Unit> behindAtSteps;  // per step: what the clock must reach less what it did
  std::vector<Unit> takeOvers;
  std::vector<Unit> framesFrom;
  std::vector<Unit> posted;

 private:
  std::int64_t nanosUntilAudible(Unit unit) override {
    const std::int64_t wait = nanosUntilUnitAudible(freeRunningFrom(0), unit, now_, kRate, 0);
    if (wait == 0) behindAtSteps.push_back(std::max<Unit>(unit, 0) - audible());
    return wait;
  }
  void sleep(std::int64_t nanos) override {
    now_ += nanos;
    if (nanos > 0 && whileAsleep) whileAsleep(*this);
  }
  void takeOver(Unit from, std::span<const SoundEvent>) override { takeOvers.push_back(from); }
  bool post(const SoundEvent& change) override {
    posted.push_back(change.unit);
    return true;
  }
  void completeBefore(Unit) override {}
  void showFrame(Unit fromUnit, const Display&) override { framesFrom.push_back(fromUnit); }

  std::int64_t now_ = 0;
};

ShowEnding play(FakeClockHost& host) {
  const auto display = std::make_unique<Display>();
  KeyBuffer keys;
  host.attach(*display, keys);
  Show show(*display, keys, host);
  const ShowEnding ending = show.runShow();
  host.finish(ending.unit);
  return ending;
}

TEST(PacedHost, ShowTimeLeadsTheClockByTheLeadAndNoMore) {
  constexpr Unit kLead = 29;
  FakeClockHost host(kLead, 0);
  host.whileAsleep = [](FakeClockHost& self) {
    if (self.audible() > 3'000) throw ShowStopped{};
  };
  play(host);
  ASSERT_GT(host.behindAtSteps.size(), 3'000U);
  for (std::size_t step = 0; step < host.behindAtSteps.size(); ++step) {
    // The step of unit u goes ahead once u - lead is audible, not before, and the host does
    // not sleep on past it.
    ASSERT_EQ(host.behindAtSteps[step], 0) << step;
  }
}

TEST(PacedHost, AKeyIsStampedWithTheUnitTheShowReachesNextAsTheScriptedRunHasIt) {
  // A space while the boot screen is heard ends the show at the growth, at the unit the
  // scripted run with a space at the unit it arrived at ends it.
  constexpr Unit kLead = 30;
  constexpr Unit kHeardAt = 400;
  FakeClockHost host(kLead, 0);
  bool pressed = false;
  host.whileAsleep = [&](FakeClockHost& self) {
    if (pressed || self.audible() < kHeardAt) return;
    self.keyWentDown(keyNamed("space")->press);
    pressed = true;
  };
  const ShowEnding ending = play(host);
  const ScriptedRun scripted = runScripted({{kHeardAt + kLead, *keyNamed("space")}}, std::nullopt);
  EXPECT_EQ(ending.reason, ShowEndReason::SpaceDuringGrowth);
  EXPECT_EQ(ending.unit, scripted.unit);
}

TEST(PacedHost, AFastForwardIsSilentThenTheSoundTakesOverAtItsUnit) {
  constexpr Unit kFrom = 20'000;
  FakeClockHost host(30, kFrom);
  host.whileAsleep = [](FakeClockHost& self) {
    if (self.audible() > kFrom + 2'000) throw ShowStopped{};
  };
  play(host);
  EXPECT_EQ(host.takeOvers, std::vector<Unit>{kFrom});
  ASSERT_FALSE(host.posted.empty());
  EXPECT_GT(host.posted.front(), kFrom);
  ASSERT_FALSE(host.framesFrom.empty());
  EXPECT_EQ(host.framesFrom.front(), kFrom);  // the picture reached, shown from the start
}

}  // namespace
}  // namespace turfo
