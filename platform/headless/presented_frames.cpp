// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/presented_frames.h"

namespace turfo {

// Passes pictures straight through, or through a calm gate when asked, and notes which frames the
// gate held.
PresentedFrames::PresentedFrames(int fps, bool calm) {
  if (calm) calm_.emplace(kScreenWidth, kScreenHeight, fps);
}

const RgbImage& PresentedFrames::at(const RgbImage& view, std::int64_t frame) {
  if (!calm_) return view;
  const RgbImage& shown = calm_->present(view, frame);
  if (calm_->holding()) {
    // Held frames 5, 6 and 7 grow one span from 5 to 7; a held frame 9 then opens another.
    if (held_.empty() || held_.back().to != frame - 1) held_.push_back(TickSpan{frame, frame});
    held_.back().to = frame;
  }
  return shown;
}

}  // namespace turfo
