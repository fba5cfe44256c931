// SPDX-License-Identifier: GPL-2.0-or-later
// The show's scenes and where each starts, for every host that jumps or starts at one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sound/key_script.h"
#include "support/time_units.h"

namespace turfo {

struct SceneStart {
  std::string_view name;
  Unit unit = 0;
};

// The scenes a run plays (all of them without keys), each with the unit it starts at, and the
// unit at which that run ends.
struct SceneTable {
  std::vector<SceneStart> scenes;
  Unit endUnit = 0;
};

// Plays the show once with `keys`, silently and as fast as the machine allows, to learn its
// scenes; a run that a key ends early leaves out the scenes it never reaches.
SceneTable playedSceneTable(const KeyScript& keys = {});

// The start of the first scene that starts after `unit`, if there is one.
std::optional<Unit> nextSceneStart(const SceneTable& table, Unit unit);
// The start of the scene before the one playing at `unit` (the first scene's own start when
// that is the first).
Unit previousSceneStart(const SceneTable& table, Unit unit);

// What --list-scenes prints: a heading, then each scene's name, start unit and time (M:SS.s).
std::string sceneListing(const SceneTable& table);

}  // namespace turfo
