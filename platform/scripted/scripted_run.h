// SPDX-License-Identifier: GPL-2.0-or-later
// One whole scripted run of the show in a single call.
#pragma once

#include <optional>
#include <string>

#include "display/screen_image.h"
#include "platform/scripted/key_names.h"

namespace turfo {

// One scripted run of the show, unpaced and silent: what it logged and what was seen last.
struct ScriptedRun {
  bool ended = false;  // false when it was stopped at the unit asked for
  Unit unit = 0;       // the unit of the end, or the one it was stopped at
  std::string sceneLog;
  std::string soundLog;
  std::string textLog;  // each line the show printed: its unit, a tab, its words
  RgbImage picture;     // what is seen at `unit`
};

// Plays the show with `keys` to its end, or up to `stopAt` if it comes first; then the picture
// is the one seen at that unit. A ShowError of the show propagates.
ScriptedRun runScripted(const KeyScript& keys, std::optional<Unit> stopAt);

}  // namespace turfo
