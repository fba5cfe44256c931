// SPDX-License-Identifier: GPL-2.0-or-later
// What a recorder hears from the show: each scene's end and the show's.
#pragma once

#include <string_view>

namespace turfo {

class Show;

// Told when each scene returns and when the show ends; the recorders use it for the scene log.
class ShowObserver {
 public:
  virtual ~ShowObserver() = default;
  // Scene number `step` (1..13) named `scene` has returned.
  virtual void sceneEnded(int step, std::string_view scene, const Show& show) = 0;
  // endShow has been called; sound has not been stopped yet.
  virtual void showEnding(const Show& show) = 0;
};

}  // namespace turfo
