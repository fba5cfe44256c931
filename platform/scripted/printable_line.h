// SPDX-License-Identifier: GPL-2.0-or-later
// One-line refusals that quote what was given, as a terminal or the page shows them.
#pragma once

#include <string>
#include <string_view>

namespace turfo {

// `line` with each control character written as \xNN, so that all of it is shown (a NUL would
// otherwise cut the line short) and nothing in it acts on a terminal.
std::string printableLine(std::string_view line);

}  // namespace turfo
