// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/show_frames.h"

#include <algorithm>
#include <limits>

namespace turfo {

ShowFrames::ShowFrames(const Display& display, int fps, const Clip& clip)
    : display_(display),
      fps_(fps),
      clip_(clip),
      first_(firstFrameFrom(clip.from, fps)),
      limit_(clip.to ? firstFrameFrom(*clip.to + 1, fps)
                     : std::numeric_limits<std::int64_t>::max()),
      next_(first_) {}

void ShowFrames::advanceTo(Unit unit) {
  // The display holds what is seen up to unit - 1.
  showUntil(std::min(firstFrameFrom(unit, fps_), limit_));
}

std::int64_t ShowFrames::finish(Unit endUnit) {
  // Time never moves past the end unit, so the frame that shows it has not been given yet.
  if (clip_.holds(endUnit)) showUntil(std::max(next_, firstFrameFrom(endUnit, fps_)) + 1);
  return next_ - first_;
}

void ShowFrames::showUntil(std::int64_t end) {
  if (end <= next_) return;
  const bool first = next_ == first_;
  // Telling whether the picture changed costs far less than building it.
  bool changed = false;
  if (visible_.update(display_) || first) {
    RgbImage view = screenImage(display_);
    changed =
        first || view.width != view_.width || view.height != view_.height || view.rgb != view_.rgb;
    if (changed) view_ = std::move(view);
  }
  const FrameRun run{view_, next_ - first_, end - first_, changed};
  next_ = end;
  for (FrameTarget* target : targets_) target->show(run);
}

std::int64_t clipFrameCount(const Clip& clip, Unit endUnit, int fps) {
  const std::int64_t end =
      clip.holds(endUnit) ? firstFrameFrom(endUnit, fps) + 1 : firstFrameFrom(*clip.to + 1, fps);
  return end - firstFrameFrom(clip.from, fps);
}

}  // namespace turfo
