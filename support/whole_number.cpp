// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/whole_number.h"

namespace turfo {

std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t highest) {
  if (text.empty() || highest < 0) return std::nullopt;
  // Digit by digit, stopping as soon as the value would pass `highest`, so that no step can
  // overflow: a script of many keys reads a number on every line.
  const auto limit = static_cast<std::uint64_t>(highest);
  const std::uint64_t lastBeforeStep = limit / 10;
  std::uint64_t value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9' || value > lastBeforeStep) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int64_t>(value);
}

}  // namespace turfo
