// SPDX-License-Identifier: GPL-2.0-or-later
// The picture a recording shows at each frame: the show's, or the calm presentation's.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "display/screen_image.h"
#include "platform/flash/calm_gate.h"
#include "platform/flash/flash_timeline.h"

namespace turfo {

class PresentedFrames {
 public:
  // Frames at `fps`; `calm` holds back pictures that would flash too often.
  PresentedFrames(int fps, bool calm);

  // The picture presented at `frame` while the show shows `view`.
  const RgbImage& at(const RgbImage& view, std::int64_t frame);

  // Whether a later frame may present something else while the show's view stays the same.
  bool holding() const { return calm_ && calm_->holding(); }

  bool calm() const { return calm_.has_value(); }

  // The stretches of frames that presented an older picture than the show's.
  const std::vector<TickSpan>& held() const { return held_; }

 private:
  std::optional<CalmGate> calm_;
  std::vector<TickSpan> held_;
};

}  // namespace turfo
