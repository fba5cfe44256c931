// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/show_clock.h"

#include <algorithm>
#include <optional>

#include "support/rounding.h"
#include "support/show_error.h"

namespace turfo {

namespace {

// Queues tones and plays them on a clock that moves only in advanceOneUnit, driven by waitUntil.
// At each unit the host hears the new time first, so a key it delivers then can end a sleep at
// once; after that the player steps. The player empties the queue, which is what ends the waits
// for room or for quiet, so those waits need it running.
constexpr int kMaxSteps = 65'535;
constexpr int kMaxLength = 65'535;
constexpr double kStepsPerTick = 22.0;
constexpr double kDurationLimit = 65'536.0;  // ticks, after rounding
constexpr int kLowestAudible = 37;
constexpr int kHighestFrequency = 32'767;
constexpr std::int32_t kUnlimitedSleep = 131'072;  // seconds

bool validFrequency(int frequency) {
  return frequency == 0 || (frequency >= kLowestAudible && frequency <= kHighestFrequency);
}

// 18n + round(n / 5) clock ticks, n / 5 rounding up from remainder 3.
Unit sleepTicks(std::int32_t seconds) {
  const Unit n = seconds;
  // 2 seconds give 36 + 4 / 5 = 36 ticks, 3 seconds give 54 + 5 / 5 = 55.
  return 18 * n + (n + 2) / 5;
}

}  // namespace

void ShowClock::tone(int frequency, float duration) {
  // A NaN duration is neither negative nor in range: refuse it like a negative one.
  if (!(duration >= 0.0F)) illegalFunctionCall();
  if (duration == 0.0F) {
    stopAllSound();
    return;
  }
  const double ticks = static_cast<double>(duration);
  if (roundHalfEven(ticks) >= kDurationLimit) illegalFunctionCall();
  const int steps = static_cast<int>(
      std::min(roundHalfEven(ticks * kStepsPerTick), static_cast<double>(kMaxSteps)));
  // A tone that rounds to no steps returns before its frequency is checked: 0.02 ticks make 0.44
  // steps, so 0.
  if (steps == 0) return;
  if (mode_ == PlaybackMode::Foreground) waitWhileBusy();
  if (!validFrequency(frequency)) illegalFunctionCall();
  appendEntry(EntryKind::Tone, frequency, std::min(kMaxLength, unitsOfSteps(steps)));
  startPlayer();
}

void ShowClock::sleepSeconds(std::int32_t n) {
  const Unit start = now_;
  const auto keyDownSinceStart = [&] {
    const std::optional<Unit> latest = keys_.latestKeyDown();
    return latest && *latest > start;
  };
  if (n <= 0 || n >= kUnlimitedSleep) {
    waitUntil(keyDownSinceStart);
    return;
  }
  // The first tick is the next boundary strictly after the start, so the 18 ticks of a one-second
  // sleep last more than 17 and at most 18 full ticks.
  const Unit firstTick = (start / kUnitsPerClockTick + 1) * kUnitsPerClockTick;
  const Unit lastTick = firstTick + (sleepTicks(n) - 1) * kUnitsPerClockTick;
  waitUntil([&] { return now_ >= lastTick || keyDownSinceStart(); });
}

void ShowClock::appendEntry(EntryKind kind, int frequency, int length) {
  if (queue_.size() >= kQueueCapacity && !running_) startPlayer();
  waitUntil([&] { return queue_.size() < kQueueCapacity; });
  queue_.push_back(
      ToneEntry{kind, static_cast<std::uint16_t>(frequency), static_cast<std::uint16_t>(length)});
  if (kind == EntryKind::Tone) ++pendingTones_;
}

void ShowClock::startPlayer() {
  if (running_) return;
  running_ = true;
  firstTick_ = now_ + 1;
}

void ShowClock::waitWhileBusy() {
  // Entries left queued by a tune that failed midway have no player yet; without one the
  // wait could never end.
  if (isBusy() && !running_) startPlayer();
  waitUntil([&] { return !isBusy(); });
}

void ShowClock::stopAllSound() {
  queue_.clear();
  pendingTones_ = 0;
  remainingUnits_ = 0;
  running_ = false;
  host_.soundStopped(now_);
}

template <typename Condition>
void ShowClock::waitUntil(Condition done) {
  while (!done()) advanceOneUnit();
}

void ShowClock::advanceOneUnit() {
  ++now_;
  host_.advanceTo(now_);
  if (running_ && now_ >= firstTick_) playerStep();
}

void ShowClock::playerStep() {
  // An entry of length 3 started at unit 10 counts down at 11 and 12; at 13 it reaches zero and
  // the next entry starts in that same unit, without a gap.
  if (remainingUnits_ > 0 && --remainingUnits_ > 0) return;
  if (queue_.empty()) {
    // The host gets no soundStopped when the queue runs dry, only from stopAllSound.
    running_ = false;
    pendingTones_ = 0;
    return;
  }
  const ToneEntry entry = queue_.front();
  queue_.pop_front();
  if (entry.kind == EntryKind::Tone) --pendingTones_;
  remainingUnits_ = entry.length;
  host_.soundStarted(now_, entry);
}

}  // namespace turfo
