// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/on_screen_display.h"

#include <utility>

namespace turfo {

// Keeps one message and its deadline: linesAt falls back to the standing lines once the message is
// empty or its time is up, and changesAt tells when that is. Without a deadline the message stays
// until keyPressed clears it or another replaces it.
void OnScreenDisplay::show(std::vector<std::string> lines, std::int64_t now,
                           std::int64_t forNanos) {
  lines_ = std::move(lines);
  until_ = now + forNanos;
}

void OnScreenDisplay::showUntilKey(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  until_.reset();
}

void OnScreenDisplay::keyPressed() {
  if (!until_) lines_.clear();
}

std::vector<std::string> OnScreenDisplay::linesAt(std::int64_t now) const {
  if (lines_.empty() || (until_ && now >= *until_)) return standing_;
  return lines_;
}

std::optional<std::int64_t> OnScreenDisplay::changesAt(std::int64_t now) const {
  if (!until_ || now >= *until_) return std::nullopt;
  return until_;
}

}  // namespace turfo
