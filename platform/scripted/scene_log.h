// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "display/display.h"
#include "show/show_observer.h"

namespace turfo {

// The scene-state log: a tab-separated header, then one line after each scene and one when
// the show ends, with the show's time, the count of random values drawn, and the display's
// mode, pages, colours, text cursor and the SHA-256 of its pages or its Text40 screen.
class SceneLog final : public ShowObserver {
 public:
  SceneLog();

  void sceneEnded(int step, std::string_view scene, const Show& show) override;
  void showEnding(const Show& show) override;

  const std::string& text() const { return text_; }

 private:
  void addLine(std::string_view step, std::string_view scene, const Show& show);

  std::string text_;
};

std::string_view screenModeName(ScreenMode mode);

// The line's columns that describe the display, tab-separated, from `mode` on.
std::string displayColumns(const Display& display);

}  // namespace turfo
