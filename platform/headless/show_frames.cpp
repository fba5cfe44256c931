// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/show_frames.h"

#include <algorithm>

namespace turfo {

ShowFrames::ShowFrames(const Display& display, int fps) : display_(display), fps_(fps) {}

void ShowFrames::advanceTo(Unit unit) {
  // The display holds what is seen up to unit - 1.
  showUntil(firstFrameFrom(unit, fps_));
}

std::int64_t ShowFrames::finish(Unit endUnit) {
  // Time never moves past the end unit, so the frame that shows it has not been given yet.
  showUntil(std::max(next_, firstFrameFrom(endUnit, fps_)) + 1);
  return next_;
}

void ShowFrames::showUntil(std::int64_t end) {
  if (end <= next_) return;
  const bool first = next_ == 0;
  // Telling whether the picture changed costs far less than building it.
  bool changed = false;
  if (visible_.update(display_) || first) {
    RgbImage view = screenImage(display_);
    changed =
        first || view.width != view_.width || view.height != view_.height || view.rgb != view_.rgb;
    if (changed) view_ = std::move(view);
  }
  const FrameRun run{view_, next_, end, changed};
  next_ = end;
  for (FrameTarget* target : targets_) target->show(run);
}

}  // namespace turfo
