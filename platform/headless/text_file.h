// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace turfo {

// Writes `text` to `path`; throws std::runtime_error naming the path on failure.
void writeTextFile(const std::string& path, std::string_view text);

}  // namespace turfo
