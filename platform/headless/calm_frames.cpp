// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/calm_frames.h"

namespace turfo {

CalmFrames::CalmFrames(int fps) : gate_(kScreenWidth, kScreenHeight, fps) {}

void CalmFrames::show(const FrameRun& run) {
  if (!run.changed && !gate_.holding()) {
    give(FrameRun{gate_.presented(), run.first, run.end, false});
    return;
  }
  // While the gate holds, each frame may be the one at which the latest picture is let through.
  for (std::int64_t frame = run.first; frame < run.end;) {
    const bool changed = gate_.present(run.view, frame);
    const std::int64_t end = gate_.holding() ? frame + 1 : run.end;
    if (gate_.holding()) {
      if (held_.empty() || held_.back().to != frame - 1) held_.push_back(TickSpan{frame, frame});
      held_.back().to = frame;
    }
    give(FrameRun{gate_.presented(), frame, end, changed});
    frame = end;
  }
}

void CalmFrames::give(const FrameRun& run) {
  for (FrameTarget* target : targets_) target->show(run);
}

}  // namespace turfo
