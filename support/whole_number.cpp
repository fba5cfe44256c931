// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/whole_number.h"

#include <charconv>

namespace turfo {

std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t highest) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || text.front() == '-' || error != std::errc{} || stop != end ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

}  // namespace turfo
