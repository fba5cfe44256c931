// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/pacing.h"

#include <algorithm>
#include <cmath>

namespace turfo {

namespace {

// Turns the latest sound callback into a running clock and converts between nanoseconds, samples
// and units on it. audibleSample interpolates the position, and nanosUntilSample inverts it to
// find how long to sleep. The unit functions wrap these two, shifting by the same `delay` in
// opposite directions, so a unit's wait ends when audibleUnitAt reaches it.
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
// How long to wait before looking again while the sound output is held up.
constexpr std::int64_t kRecheckNanos = 2'000'000;

}  // namespace

std::int64_t audibleSample(const AudioPosition& position, std::int64_t nowNanos, int sampleRate) {
  const std::int64_t elapsed = std::max<std::int64_t>(0, nowNanos - position.atNanos);
  // Whole seconds and the remainder are scaled apart, because elapsed * sampleRate would overflow
  // 64 bits after about 53 hours at 48000 Hz. For 2.5 s at that rate this gives 96000 + 24000 =
  // 120000.
  const std::int64_t advanced = elapsed / kNanosPerSecond * sampleRate +
                                elapsed % kNanosPerSecond * sampleRate / kNanosPerSecond;
  const std::int64_t headroom = position.samplesAfter - position.samplesBefore;
  return position.samplesBefore + std::min(advanced, headroom);
}

Unit unitAtSample(std::int64_t sample, int sampleRate) {
  if (sample <= 0) return 0;
  // An estimate from below, then up to the last unit that starts at or before `sample`.
  Unit unit = sample * kTimerClockHz / (kTimerCyclesPerUnit * sampleRate);
  while (unit > 0 && firstSampleOfUnit(unit, sampleRate) > sample) --unit;
  while (firstSampleOfUnit(unit + 1, sampleRate) <= sample) ++unit;
  return unit;
}

std::int64_t nanosUntilSample(const AudioPosition& position, std::int64_t target,
                              std::int64_t nowNanos, int sampleRate, std::int64_t minimumNanos) {
  if (audibleSample(position, nowNanos, sampleRate) >= target) return 0;
  const std::int64_t samples = target - position.samplesBefore;
  // Rounded up, so that the target is audible once the wait is over: one sample at 48000 Hz takes
  // 20833.3 ns, and at 20833 audibleSample still gives 0.
  const std::int64_t due = position.atNanos + samples / sampleRate * kNanosPerSecond +
                           (samples % sampleRate * kNanosPerSecond + sampleRate - 1) / sampleRate;
  const bool heldUp = target > position.samplesAfter;
  return heldUp ? std::max(due - nowNanos, minimumNanos)
                : std::max<std::int64_t>(due - nowNanos, 1);
}

Unit audibleUnitAt(const AudioPosition& position, std::int64_t nowNanos, int sampleRate,
                   std::int64_t delay) {
  return unitAtSample(audibleSample(position, nowNanos, sampleRate) - delay, sampleRate);
}

std::int64_t nanosUntilUnitAudible(const AudioPosition& position, Unit unit, std::int64_t nowNanos,
                                   int sampleRate, std::int64_t delay) {
  return nanosUntilSample(position, firstSampleOfUnit(unit, sampleRate) + delay, nowNanos,
                          sampleRate, kRecheckNanos);
}

Unit leadInUnits(double seconds) {
  // Rounds up, so a fraction of a unit still counts as a whole one.
  return static_cast<Unit>(std::ceil(seconds * kUnitsPerSecond));
}

}  // namespace turfo
