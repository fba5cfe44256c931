// SPDX-License-Identifier: GPL-2.0-or-later
// The live player: window, sound and keyboard around the show.
#pragma once

#include <optional>

#include "platform/scripted/scene_table.h"
#include "platform/sdl/presenter.h"
#include "support/time_units.h"

namespace turfo {

struct LiveSettings {
  WindowSettings window;
  int volumePercent = 100;
  bool mute = false;  // the start values of the sound keys
  Unit startAt = 0;
  // Closes at the end of the show; otherwise its final picture stays until a key is pressed.
  bool exitAtEnd = false;
  // The show's scenes, when they were already played to read --start-at.
  std::optional<SceneTable> scenes;
  // Pictures that would flash more than three times a second wait (the show is the same).
  bool calm = false;
  // The photosensitivity warning shows in the window before the show starts.
  bool warning = true;
};

// Plays the show in a window with its sound and keyboard until it ends, the window is closed,
// the viewer quits or a stop signal arrives. Returns the process's exit status.
int runLivePlayer(const LiveSettings& settings);

}  // namespace turfo
