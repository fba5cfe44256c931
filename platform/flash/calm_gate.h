// SPDX-License-Identifier: GPL-2.0-or-later
// The calm presentation: pictures held back so that nothing flashes more than three times a
// second.
#pragma once

#include <cstdint>

#include "display/screen_image.h"
#include "platform/flash/flash_analyser.h"

namespace turfo {

// Stands between the show's pictures and the viewer. A new picture is presented unless it
// would make a fourth flash of either kind within a second in some window; then the picture
// presented before stays, and the latest picture is presented as soon as that is allowed
// (within a second at most, when the earlier flashes have aged out). Pictures that flash less
// pass unchanged. The show itself never knows: only what is presented changes.
class CalmGate {
 public:
  CalmGate(int width, int height, std::int64_t ticksPerSecond);

  // Chooses the picture to present at `tick` (never earlier than the last call's), when the
  // show's latest picture is `latest`; true when that is another picture than before.
  bool present(const RgbImage& latest, std::int64_t tick);

  const RgbImage& presented() const { return presented_; }

  // Whether the picture presented is older than the show's latest.
  bool holding() const { return holding_; }

 private:
  FlashAnalyser analyser_;
  RgbImage presented_;
  bool holding_ = false;
};

}  // namespace turfo
