// SPDX-License-Identifier: GPL-2.0-or-later
// The module's one-line refusals as the page shows them.
#pragma once

#include <string>
#include <string_view>

namespace turfo {

// `line` with each control character written as \xNN, so that the page shows all of it (a NUL
// in a parameter would otherwise cut the line short).
std::string printableLine(std::string_view line);

}  // namespace turfo
