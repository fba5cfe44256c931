// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/mouse_pointer.h"

#include <SDL.h>

#include <algorithm>

namespace turfo {

namespace {

// The mouse pointer disappears after this long without moving.
constexpr std::int64_t kIdleNanos = 2'000'000'000;

}  // namespace

void MousePointer::update(bool fullscreen, std::int64_t now) {
  const bool shown = !fullscreen && now - lastMotion_ < kIdleNanos;
  if (shown == shown_) return;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  shown_ = shown;
}

std::int64_t MousePointer::nanosUntilHidden(std::int64_t now, std::int64_t longest) const {
  return shown_ ? std::max<std::int64_t>(1, lastMotion_ + kIdleNanos - now) : longest;
}

}  // namespace turfo
