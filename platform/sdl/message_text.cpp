// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/message_text.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "display/display.h"

namespace turfo {

namespace {

// Turns message lines into a pixel mask by printing them on a scratch Display and reading back
// which pixels of page 0 differ from colour 0; it also breaks long text into lines. textMask
// settles the size first, and printed cuts the lines to the same limits.
constexpr int kMessageColour = 15;

// The lines as the show itself would print them on an empty page.
std::unique_ptr<Display> printed(const std::vector<std::string>& lines, std::size_t rows) {
  auto display = std::make_unique<Display>();  // half a megabyte of pages
  display->showPage(0);
  display->setColour(kMessageColour);
  for (std::size_t row = 0; row < rows; ++row) {
    // The display counts rows and columns from 1, so lines[0] goes to row 1.
    display->locate(static_cast<int>(row) + 1, 1);
    display->printText(std::string_view(lines[row]).substr(0, kMessageColumns), false);
  }
  return display;
}

}  // namespace

TextMask textMask(const std::vector<std::string>& lines) {
  const std::size_t rows = std::min<std::size_t>(lines.size(), kMessageRows);
  std::size_t columns = 0;
  for (std::size_t row = 0; row < rows; ++row) columns = std::max(columns, lines[row].size());
  columns = std::min<std::size_t>(columns, kMessageColumns);
  TextMask mask{static_cast<int>(columns) * kGlyphSize, static_cast<int>(rows) * kGlyphSize, {}};
  // An empty message ends here with no area, which MessageOverlay::set takes as nothing to draw.
  if (mask.width == 0 || mask.height == 0) return mask;
  const std::unique_ptr<Display> display = printed(lines, rows);
  const Page& page = display->page(0);
  mask.drawn.reserve(static_cast<std::size_t>(mask.width) * mask.height);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      // The page is a full screen wide whatever the mask's width, so its rows step by
      // kScreenWidth.
      mask.drawn.push_back(page[static_cast<std::size_t>(y * kScreenWidth + x)] != 0);
    }
  }
  return mask;
}

std::vector<std::string> wrapped(std::string_view text, std::size_t columns) {
  std::vector<std::string> lines;
  while (text.size() > columns) {
    // The search includes the character just past the limit: "ab cd" in 2 columns finds the space
    // at 2 and gives "ab" and "cd". A word too long for a line is cut at the limit instead.
    std::size_t cut = text.rfind(' ', columns);
    if (cut == std::string_view::npos || cut == 0) cut = columns;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(std::min(text.size(), cut + (text[cut] == ' ' ? 1 : 0)));
  }
  if (!text.empty()) lines.emplace_back(text);
  return lines;
}

}  // namespace turfo
