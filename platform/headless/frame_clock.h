// SPDX-License-Identifier: GPL-2.0-or-later
// Which unit each frame of a picture sequence or video shows.
#pragma once

#include <cstdint>

#include "support/time_units.h"

namespace turfo {

// The frames of a picture sequence or video at `fps` frames per second: frame k shows what
// the viewer sees at unit floor(k * 1193180 / (2048 * fps)).
class FrameClock {
 public:
  explicit FrameClock(int fps) : fps_(fps) {}

  std::int64_t frame() const { return frame_; }
  Unit unit() const { return unitOfFrame(frame_, fps_); }
  void next() { ++frame_; }
  int fps() const { return fps_; }

  static constexpr Unit unitOfFrame(std::int64_t frame, int fps) {
    return frame * kTimerClockHz / (kTimerCyclesPerUnit * fps);
  }

 private:
  int fps_;
  std::int64_t frame_ = 0;
};

}  // namespace turfo
