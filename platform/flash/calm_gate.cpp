// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/calm_gate.h"

namespace turfo {

CalmGate::CalmGate(int width, int height, std::int64_t ticksPerSecond)
    : analyser_(width, height, ticksPerSecond) {}

const RgbImage& CalmGate::present(const RgbImage& latest, std::int64_t tick) {
  analyser_.advanceTo(tick);
  const bool same = latest.width == presented_.width && latest.height == presented_.height &&
                    latest.rgb == presented_.rgb;
  if (same) {
    holding_ = false;
  } else if (analyser_.showUnlessOver(latest, kSafeTransitionsPerSecond)) {
    presented_ = latest;
    holding_ = false;
  } else {
    holding_ = true;
  }
  return presented_;
}

}  // namespace turfo
