// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a whole number from text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace turfo {

// `text` as a whole number from 0 to `highest`, written in decimal digits alone; nothing for
// anything else (a sign, a blank, an empty text, a larger value). Inline, as a script of many
// keys reads a number on every line.
constexpr std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t highest) {
  if (text.empty() || highest < 0) return std::nullopt;
  // Leading zeros add nothing (the last digit stays, so that "000" is 0); past them, nineteen
  // digits never overflow 64 bits, so the digits add up with no check on each step but their
  // own, and the value is checked once at the end.
  constexpr std::size_t kDigitsThatFit = 19;
  std::size_t at = 0;
  while (at + 1 < text.size() && text[at] == '0') ++at;
  if (text.size() - at > kDigitsThatFit) return std::nullopt;
  std::uint64_t value = 0;
  for (; at < text.size(); ++at) {
    const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
    if (digit > 9) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value > static_cast<std::uint64_t>(highest)) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

}  // namespace turfo
