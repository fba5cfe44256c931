// SPDX-License-Identifier: GPL-2.0-or-later
// Show time on the monotonic clock alone.
#pragma once

#include <cstdint>

#include "platform/live/pacing.h"

namespace turfo {

// The clock of a live host without sound: the monotonic clock, counted in samples of a rate
// of its own, that can start over at a unit and stand still while paused.
class FreeRunningClock {
 public:
  // Any rate serves; this one keeps its steps far below a unit.
  static constexpr int kRate = 48'000;

  // Time counts from `nowNanos` on, from unit 0.
  void start(std::int64_t nowNanos);
  // Time goes on from the first sample of `unit` (standing there while paused).
  void restartAt(Unit unit, std::int64_t nowNanos);
  // A paused clock holds at the sample reached, then goes on from there.
  void setPaused(bool paused, std::int64_t nowNanos);

  bool paused() const { return paused_; }
  const AudioPosition& position() const { return position_; }

 private:
  void runFrom(std::int64_t sample, std::int64_t nowNanos);

  AudioPosition position_ = freeRunningFrom(0);
  bool paused_ = false;
};

}  // namespace turfo
