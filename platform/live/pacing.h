// SPDX-License-Identifier: GPL-2.0-or-later
// Where the sound output has got to, as the live hosts pace the show by it.
#pragma once

#include <cstdint>
#include <limits>

#include "support/time_units.h"

namespace turfo {

// Where the sound output stood at its latest callback: the count of synthesised samples it had
// consumed before and after that callback, and the monotonic time of the callback. Between
// callbacks the audible position runs on with the clock, but never past `samplesAfter`.
struct AudioPosition {
  std::int64_t samplesBefore = 0;
  std::int64_t samplesAfter = 0;
  std::int64_t atNanos = 0;
};

// The position of a clock that is never held up: pacing by the monotonic clock alone.
inline AudioPosition freeRunningFrom(std::int64_t startNanos) {
  return AudioPosition{0, std::numeric_limits<std::int64_t>::max(), startNanos};
}

// The sample audible at `nowNanos`: interpolated from the latest callback at `sampleRate`.
std::int64_t audibleSample(const AudioPosition& position, std::int64_t nowNanos, int sampleRate);

// The unit whose samples include `sample` (the last unit starting at or before it).
Unit unitAtSample(std::int64_t sample, int sampleRate);

// How long from `nowNanos` until `target` becomes audible if the output keeps its pace;
// 0 when it already is. When `target` lies beyond what the output has consumed, the output is
// held up until its next callback: then the wait is at least `minimumNanos`.
std::int64_t nanosUntilSample(const AudioPosition& position, std::int64_t target,
                              std::int64_t nowNanos, int sampleRate, std::int64_t minimumNanos);

// The unit audible at `nowNanos` on a clock at `position`, `delay` samples from the listener.
Unit audibleUnitAt(const AudioPosition& position, std::int64_t nowNanos, int sampleRate,
                   std::int64_t delay);

// How long from `nowNanos` until `unit` begins to be audible on that clock (0 if it has);
// while the output is held up, a short wait after which to look again.
std::int64_t nanosUntilUnitAudible(const AudioPosition& position, Unit unit, std::int64_t nowNanos,
                                   int sampleRate, std::int64_t delay);

// The lead of show time over the audible position, in whole units.
Unit leadInUnits(double seconds);

}  // namespace turfo
