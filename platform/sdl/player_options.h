// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "support/time_units.h"

namespace turfo {

// How the viewer wants the show played.
struct PlayerOptions {
  bool fullscreen = false;
  // The window's client area is scale x 320 by scale x 240; nothing: sized to the screen.
  std::optional<int> scale;
  int volumePercent = 100;
  bool mute = false;
  // A scene name or a unit, as given; resolved against the show's scenes when it starts.
  std::optional<std::string> startAt;
  bool listScenes = false;
  bool exitAtEnd = false;
};

enum class PlayerInfoRequest { Help, Version };

// A command line the player refuses, with the one line that says why.
struct PlayerCommandLineError {
  std::string message;
};

using ParsedPlayerCommandLine =
    std::variant<PlayerOptions, PlayerInfoRequest, PlayerCommandLineError>;

// Reads the player's GNU-style long options.
ParsedPlayerCommandLine parsePlayerCommandLine(int argc, char* const argv[]);

// The text --help prints.
std::string playerUsage();

inline constexpr int kLargestScale = 16;

}  // namespace turfo
