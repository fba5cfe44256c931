// SPDX-License-Identifier: GPL-2.0-or-later
// What a program prints on request (--help, --version, a listing), checked.
#pragma once

#include <string>
#include <string_view>

namespace turfo {

// Writes `text` to standard output. Returns 0, or 1 after one line from `program` on standard
// error when it could not all be written (a full disk, a closed pipe).
int printRequested(std::string_view program, const std::string& text);

}  // namespace turfo
