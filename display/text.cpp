// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "display/private/glyphs.h"
#include "display/private/number_format.h"
#include "support/show_error.h"

namespace turfo {

namespace {

// Prints text at one cursor that the graphics and text modes share. printText decides where rows
// end, paintCharacter draws into the active page or text screen according to the mode, and
// lineBreak moves the cursor down or scrolls. After the last column is filled the cursor rests one
// past it, and the wrap waits for the next character, so a line break right after a full row
// leaves no blank row.
constexpr int kCellSize = 8;
constexpr int kScrollRows = 24;             // the last row that line breaks scroll
constexpr int kFullRow = kTextColumns + 1;  // column of a row whose next character wraps
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

int columnsLeft(const TextCursor& cursor) {
  return kFullRow - cursor.column;
}

// The attribute byte of a Text40 cell: colour in the low nibble, background 0-7 above it, and
// the blink flag on top for foregrounds 16-31.
std::uint8_t textAttribute(int foreground, int background) {
  // Foreground 20 on background 1 gives 0x04 | 0x10 | 0x80 = 0x94.
  const int blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background % 8) << 4) | blink);
}

}  // namespace

void Display::locate(std::optional<int> row, std::optional<int> column) {
  // Both values are checked before either is stored, so a refused call leaves the cursor where it
  // was.
  if (row && (*row < 1 || *row > kTextRows)) illegalFunctionCall();
  if (column && (*column < 1 || *column > kTextColumns)) illegalFunctionCall();
  if (row) cursor_.row = *row;
  if (column) cursor_.column = *column;
}

void Display::printText(std::string_view text, bool lineBreakAfter) {
  // Text too long for the rest of the row starts on a new one: at column 35 six columns are left,
  // so seven characters move down whole. At column 1 a break would only add a blank row.
  if (text.size() > static_cast<std::size_t>(columnsLeft(cursor_)) && cursor_.column != 1) {
    lineBreak();
  }
  for (const char character : text) {
    if (character == kCarriageReturn || character == kLineFeed) {
      lineBreak();
      continue;
    }
    if (cursor_.column == kFullRow) lineBreak();
    paintCharacter(static_cast<std::uint8_t>(character));
    ++cursor_.column;
  }
  if (lineBreakAfter) lineBreak();
  if (textListener_ != nullptr) textListener_->printed(text, lineBreakAfter);
}

void Display::printNumber(float value) {
  printText(formatNumber(value), false);
}

void Display::lineBreak() {
  cursor_.column = 1;
  // A cursor that locate put below the scrolled rows also scrolls them, and ends in row 24.
  if (cursor_.row < kScrollRows) {
    ++cursor_.row;
    return;
  }
  scrollUp();
  cursor_.row = kScrollRows;
}

void Display::scrollUp() {
  if (mode_ == ScreenMode::Graphics320) {
    constexpr std::size_t kRowBytes = kScreenWidth * kCellSize;
    constexpr std::size_t kRegionBytes = kRowBytes * kScrollRows;
    std::uint8_t* pixels = active().data();
    // The two ranges overlap, so this must be memmove. Pixels below row 24 stay untouched.
    std::memmove(pixels, pixels + kRowBytes, kRegionBytes - kRowBytes);
    std::memset(pixels + kRegionBytes - kRowBytes, 0, kRowBytes);
    return;
  }
  TextScreen& screen = activeText();
  const auto regionEnd = screen.begin() + kTextColumns * kScrollRows;
  // A forward copy is valid here because the destination starts before the source.
  std::copy(screen.begin() + kTextColumns, regionEnd, screen.begin());
  std::fill(regionEnd - kTextColumns, regionEnd, TextCell{});
}

// Every pixel of the cell is written, so text never lets the picture show through.
void Display::paintCharacter(std::uint8_t code) {
  if (mode_ != ScreenMode::Graphics320) {
    const int cell = (cursor_.row - 1) * kTextColumns + (cursor_.column - 1);
    activeText()[static_cast<std::size_t>(cell)] =
        TextCell{code, textAttribute(foreground_, background_)};
    return;
  }
  const auto ink = static_cast<std::uint8_t>(foreground_);
  // The column must not be kFullRow here, or the glyph would spill into the next row; printText
  // wraps first.
  const std::size_t x = static_cast<std::size_t>(cursor_.column - 1) * kCellSize;
  const std::size_t y = static_cast<std::size_t>(cursor_.row - 1) * kCellSize;
  std::uint8_t* pixel = active().data() + y * kScreenWidth + x;
  for (const std::uint8_t bits : kGlyphs8x8[code]) {
    for (int bit = 0; bit < kCellSize; ++bit) {
      pixel[bit] = (bits & (0x80u >> bit)) != 0 ? ink : std::uint8_t{0};
    }
    pixel += kScreenWidth;
  }
}

}  // namespace turfo
