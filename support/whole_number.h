// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a whole number from text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace turfo {

// `text` as a whole number from 0 to `highest`, written in decimal digits alone; nothing for
// anything else (a sign, a blank, an empty text, a larger value).
std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t highest);

}  // namespace turfo
