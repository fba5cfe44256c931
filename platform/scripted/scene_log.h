// SPDX-License-Identifier: GPL-2.0-or-later
// The scene-state log of a scripted run.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "display/display.h"
#include "platform/scripted/sha256.h"
#include "show/show_observer.h"

namespace turfo {

// The scene-state log: a tab-separated header, then one line after each scene and one when
// the show ends, with the show's time, the count of random values drawn, and the display's
// mode, pages, colours, text cursor and the SHA-256 of its pages or its Text40 screen.
class SceneLog final : public ShowObserver {
 public:
  // The SHA-256 of a byte string as 64 lowercase hexadecimal digits; a host may bring a faster
  // one than the portable sha256Hex.
  using Sha256Text = std::function<std::string(std::span<const std::uint8_t>)>;

  explicit SceneLog(Sha256Text hash = sha256Hex);

  void sceneEnded(int step, std::string_view scene, const Show& show) override;
  void showEnding(const Show& show) override;

  const std::string& text() const { return text_; }

 private:
  void addLine(std::string_view step, std::string_view scene, const Show& show);

  Sha256Text hash_;
  std::string text_;
};

std::string_view screenModeName(ScreenMode mode);

// The line's columns that describe the display, tab-separated, from `mode` on.
std::string displayColumns(const Display& display, const SceneLog::Sha256Text& hash = sha256Hex);

}  // namespace turfo
