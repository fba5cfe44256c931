// SPDX-License-Identifier: GPL-2.0-or-later
// The player's messages as pixels, in the show's own 8 x 8 font.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace turfo {

// Two columns short of the picture's width, so that the message and its margins fit in it.
inline constexpr int kMessageColumns = 38;
inline constexpr int kMessageRows = 25;
inline constexpr int kGlyphSize = 8;

// Which pixels of the lines' glyphs are drawn, row-major, 8 pixels a character; as wide as the
// longest line. Each line is cut to 38 characters, the lines to 25.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<bool> drawn;
};

TextMask textMask(const std::vector<std::string>& lines);

// `text` in lines of at most `columns` characters, broken at spaces where it can be.
std::vector<std::string> wrapped(std::string_view text, std::size_t columns = kMessageColumns);

}  // namespace turfo
