// SPDX-License-Identifier: GPL-2.0-or-later
// The calm presentation of a recording's frames.
#pragma once

#include <vector>

#include "platform/flash/calm_gate.h"
#include "platform/flash/flash_timeline.h"
#include "platform/headless/show_frames.h"

namespace turfo {

// Stands between the show's frames and the targets it is given: each frame shows what the
// calm gate presents at it, so a picture that would flash too often waits, and the frames
// that show an older picture than the show's are kept as stretches.
class CalmFrames final : public FrameTarget {
 public:
  explicit CalmFrames(int fps);

  void add(FrameTarget& target) { targets_.push_back(&target); }
  void show(const FrameRun& run) override;

  // The stretches of frames held back, in frame numbers.
  const std::vector<TickSpan>& held() const { return held_; }

 private:
  void give(const FrameRun& run);

  CalmGate gate_;
  std::vector<FrameTarget*> targets_;
  std::vector<TickSpan> held_;
};

}  // namespace turfo
