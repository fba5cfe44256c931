// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse pointer over the player's window.
#pragma once

#include <cstdint>

namespace turfo {

// The pointer shows while it moves in a window, never over the full screen.
class MousePointer {
 public:
  // The pointer has just been seen at `now`.
  explicit MousePointer(std::int64_t now) : lastMotion_(now) {}
  void moved(std::int64_t now) { lastMotion_ = now; }
  void update(bool fullscreen, std::int64_t now);
  // How long the loop may wait before the pointer is to hide.
  std::int64_t nanosUntilHidden(std::int64_t now, std::int64_t longest) const;

 private:
  std::int64_t lastMotion_;
  bool shown_ = true;
};

}  // namespace turfo
