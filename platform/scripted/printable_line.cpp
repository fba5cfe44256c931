// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/printable_line.h"

namespace turfo {

// Copies each byte from 0x20 up except 0x7F, so UTF-8 text passes whole, and spells the others in
// two uppercase digits: a tab becomes \x09.
std::string printableLine(std::string_view line) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char character : line) {
    const auto code = static_cast<unsigned char>(character);
    if (code >= 0x20 && code != 0x7F) {
      out += character;
      continue;
    }
    out += "\\x";
    out += kHexDigits[code >> 4];
    out += kHexDigits[code & 0x0F];
  }
  return out;
}

}  // namespace turfo
