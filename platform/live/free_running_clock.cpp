// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/free_running_clock.h"

#include <limits>

namespace turfo {

void FreeRunningClock::start(std::int64_t nowNanos) {
  runFrom(0, nowNanos);
}

void FreeRunningClock::restartAt(Unit unit, std::int64_t nowNanos) {
  runFrom(firstSampleOfUnit(unit, kRate), nowNanos);
}

// A repeated call with the same state changes nothing. Otherwise the sample is read from the old
// position first, since runFrom replaces it, and `paused_` is set before runFrom, which reads it
// to choose the end.
void FreeRunningClock::setPaused(bool paused, std::int64_t nowNanos) {
  if (paused == paused_) return;
  const std::int64_t sample = audibleSample(position_, nowNanos, kRate);
  paused_ = paused;
  runFrom(sample, nowNanos);
}

void FreeRunningClock::runFrom(std::int64_t sample, std::int64_t nowNanos) {
  position_ =
      AudioPosition{sample, paused_ ? sample : std::numeric_limits<std::int64_t>::max(), nowNanos};
}

}  // namespace turfo
