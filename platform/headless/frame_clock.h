// SPDX-License-Identifier: GPL-2.0-or-later
// Which unit each frame of a picture sequence or video shows.
#pragma once

#include <cstdint>

#include "support/time_units.h"

namespace turfo {

// At `fps` frames per second, frame k shows what the viewer sees at unit
// floor(k * 1193180 / (2048 * fps)).
constexpr Unit unitOfFrame(std::int64_t frame, int fps) {
  return frame * kTimerClockHz / (kTimerCyclesPerUnit * fps);
}

// The first frame that shows `unit` or a later one.
constexpr std::int64_t firstFrameFrom(Unit unit, int fps) {
  const std::int64_t cycles = unit * kTimerCyclesPerUnit * fps;
  return (cycles + kTimerClockHz - 1) / kTimerClockHz;
}

}  // namespace turfo
