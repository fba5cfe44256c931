// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of the live player as --help and F1 list them.
#pragma once

#include <string>
#include <vector>

namespace turfo {

// The key table for --help: one key or pair of keys a line, what it does beside it.
std::string keyHelpText();

// The same table for the window: narrow enough for the on-screen display.
std::vector<std::string> keyTableLines();

}  // namespace turfo
