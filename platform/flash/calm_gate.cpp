// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/calm_gate.h"

namespace turfo {

CalmGate::CalmGate(int width, int height, std::int64_t ticksPerSecond)
    : analyser_(width, height, ticksPerSecond) {}

bool CalmGate::present(const RgbImage& latest, std::int64_t tick) {
  analyser_.advanceTo(tick);
  const bool same = latest.width == presented_.width && latest.height == presented_.height &&
                    latest.rgb == presented_.rgb;
  // An unchanged picture skips the analyser. A refused one leaves the analyser's pixel states as
  // they were, so the same picture can be offered again at a later tick.
  holding_ = !same && !analyser_.showUnlessOver(latest, kSafeTransitionsPerSecond);
  if (same || holding_) return false;
  presented_ = latest;
  return true;
}

}  // namespace turfo
