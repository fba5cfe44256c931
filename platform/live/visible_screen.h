// SPDX-License-Identifier: GPL-2.0-or-later
// What decides the picture the viewer sees, kept to tell when it changes.
#pragma once

#include <cstdint>
#include <optional>

#include "display/display.h"

namespace turfo {

// A copy of what decides the picture the viewer sees: the mode, the background colour and the
// visible page's pixels, or the Text40 cells. Telling whether the picture changed is a
// comparison with it, much cheaper than building the picture, and none at all while nothing
// was written and the same page is shown.
class VisibleScreen {
 public:
  // True (and the copy updated) when `display` shows something other than the copy.
  bool update(const Display& display);

 private:
  bool sameAs(const Display& display) const;
  bool untouched(const Display& display) const;

  std::optional<ScreenMode> mode_;
  int background_ = 0;
  int visiblePage_ = 0;
  std::uint64_t pageWrites_ = 0;
  Page page_{};
  TextScreen text_{};
};

}  // namespace turfo
