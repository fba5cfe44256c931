// SPDX-License-Identifier: GPL-2.0-or-later
// Moments of the show as a viewer names them (a scene, a unit, a time) and times as shown.
#pragma once

#include <string>
#include <string_view>

#include "platform/scripted/scene_table.h"
#include "support/outcome.h"
#include "support/time_units.h"

namespace turfo {

// What a number alone means: a unit on a command line, seconds in the web page's address.
enum class BareNumber { Units, Seconds };

// The unit `text` names, from 0 to the end of the show: a scene's name (its first unit), a
// unit, or a time as M:SS (2:31), seconds (151s) or minutes and seconds (2m31s), each with
// tenths if wanted (2:31.5); a number alone as `bare` says. A time names the unit being played
// at that time. Otherwise the one line that says why, naming the text as given to `what`.
Outcome<Unit> showMoment(std::string_view text, const SceneTable& table, BareNumber bare,
                         std::string_view what);

// The first unit of the scene named `name`, or the one line that names the scenes there are.
Outcome<Unit> sceneStart(std::string_view name, const SceneTable& table, std::string_view what);

// When `unit` starts, as M:SS.s, rounded up to the tenth: read back by showMoment, it names
// `unit` or one of the 58 after it (the end's time names the end), never the scene before.
std::string showTime(Unit unit);

}  // namespace turfo
