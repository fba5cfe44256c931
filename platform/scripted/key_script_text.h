// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts read from text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scripted/key_names.h"
#include "support/outcome.h"

namespace turfo {

// The latest unit a script may name: far beyond the end of the show, and small enough that
// sample positions stay exact.
inline constexpr Unit kLatestUnit = 1'000'000'000;

// One key as `UNIT:KEY`, or the one line that says what is wrong with it, naming it as `what`
// was given.
Outcome<ScriptedKey> scriptedKeyFrom(std::string_view text, std::string_view what);

// `UNIT:KEY,UNIT:KEY,...` (an empty text is an empty script), each KEY as keyNamed takes it;
// or the one line that says what is wrong with it.
Outcome<KeyScript> keyScriptFrom(std::string_view text);

// One `UNIT:KEY` a line, in order (blank lines are skipped, and a line may end in "\r\n");
// a refused line is named as line N of `source`.
Outcome<KeyScript> keyScriptFromLines(std::string_view text, std::string_view source);

// A unit from 0 to kLatestUnit in decimal digits, or nothing.
std::optional<Unit> unitFrom(std::string_view text);

// The one line for a unit that unitFrom refuses: `what` names where it was given.
std::string badUnitMessage(std::string_view what, std::string_view text);

}  // namespace turfo
