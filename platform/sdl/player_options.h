// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/options/long_options.h"
#include "support/time_units.h"

namespace turfo {

// How the viewer wants the show played.
struct PlayerOptions {
  bool fullscreen = false;
  // The window's client area is scale x 320 by scale x 240; nothing: sized to the screen.
  std::optional<int> scale;
  int volumePercent = 100;
  bool mute = false;
  // A scene name, a unit or a time, as given; resolved against the show's scenes when it starts.
  std::optional<std::string> startAt;
  bool listScenes = false;
  bool exitAtEnd = false;
  bool calm = false;
  bool warning = true;  // the photosensitivity warning before the show
};

// The player's long options (--help and --version come with every program).
std::span<const LongOption> playerOptionTable();

// Reads the player's command line, or gives the one line that says why it is refused.
Outcome<CommandLine<PlayerOptions>> parsePlayerCommandLine(int argc, const char* const argv[]);

// The text --help prints.
std::string playerUsage();

inline constexpr int kLargestScale = 16;

}  // namespace turfo
