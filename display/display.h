// SPDX-License-Identifier: GPL-2.0-or-later
// The display: pages, palette, modes, text and drawing, all in one object.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "display/geometry.h"
#include "display/image_block.h"
#include "display/text_listener.h"

namespace turfo {

enum class ScreenMode { Console, Graphics320, Text40 };
enum class LineShape { Segment, Box, FilledBox };

// A page of Graphics320: one colour index 0..15 per pixel, row-major.
using Page = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

struct TextCursor {
  int row = 1;
  int column = 1;  // 41: the row is full and the next character wraps
  friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

// One cell of the Text40 screen.
struct TextCell {
  std::uint8_t character = 32;
  std::uint8_t attribute = 7;  // foreground + 16 * background (background 0..7), + 128 to blink
  friend bool operator==(const TextCell&, const TextCell&) = default;
};
using TextScreen = std::array<TextCell, kTextColumns * kTextRows>;

inline constexpr int kSolidPattern = -1;

// The display: eight pages, the palette's background entry, the foreground colour, a text
// cursor per page, the graphics cursor, and the Text40 screen. All drawing goes to the active
// page; the viewer sees the visible page. Out-of-range arguments raise ShowError.
class Display {
 public:
  Display();

  // --- Modes, pages, colours and text ---
  void setScreen(std::optional<ScreenMode> mode, std::optional<int> colourSwitch = {},
                 std::optional<int> activePage = {}, std::optional<int> visiblePage = {});
  void setColour(std::optional<int> foreground, std::optional<int> background = {});
  void locate(std::optional<int> row, std::optional<int> column = {});
  void printText(std::string_view text, bool lineBreak = true);
  void printNumber(float value);
  void clearScreen();
  // Told of every print from now on; null for none. Printing is the same either way.
  void setTextListener(TextListener* listener) { textListener_ = listener; }

  // --- Drawing on the active page; colour -1 is the foreground colour ---
  void setPixel(Point p, int colour);
  void drawLine(Point p1, Point p2, int colour, LineShape shape = LineShape::Segment,
                int pattern = kSolidPattern);
  void lineTo(Point p2, int colour, LineShape shape = LineShape::Segment,
              int pattern = kSolidPattern);
  void drawCircle(Point centre, float radius, int colour);
  void floodFill(Point seed, int fill, int border = -1);

  // --- The same operations named by what they draw, as the scenes use them ---
  // Graphics320 with `page` drawn on and shown.
  void showPage(int page) { setScreen(ScreenMode::Graphics320, std::nullopt, page); }
  void fillBox(Point corner1, Point corner2, int colour) {
    drawLine(corner1, corner2, colour, LineShape::FilledBox);
  }
  void frameBox(Point corner1, Point corner2, int colour) {
    drawLine(corner1, corner2, colour, LineShape::Box);
  }
  // A circle filled from its centre up to the circle, in one colour.
  void fillDisc(Point centre, float radius, int colour) {
    drawCircle(centre, radius, colour);
    floodFill(centre, colour);
  }
  // A circle in `rim` filled from its centre with `colour` up to pixels of the rim colour.
  void fillDisc(Point centre, float radius, int colour, int rim) {
    drawCircle(centre, radius, rim);
    floodFill(centre, colour, rim);
  }

  // --- Image blocks ---
  void captureBlock(Point p1, Point p2, ImageBlock& block);
  void putBlock(Point p, const ImageBlock& block, PutAction action);

  // --- What the presenter and the recorders read ---
  ScreenMode mode() const { return mode_; }
  int colourSwitch() const { return colourSwitch_; }
  int activePage() const { return activePage_; }
  int visiblePage() const { return visiblePage_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  TextCursor cursor() const { return cursor_; }  // the active page's text cursor
  Point graphicsCursor() const { return graphicsCursor_; }
  const Page& page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
  // The visible page's Text40 screen.
  const TextScreen& textScreen() const {
    return textPages_[static_cast<std::size_t>(visiblePage_)];
  }
  // Counts the operations that may have written a page's pixels or text: while it stands
  // still, no page changed (a live host looks at it before comparing pages).
  std::uint64_t pageWrites() const { return pageWrites_; }

 private:
  // Implementation helpers live with the operations that use them.
  void resetPages(int keptCursorPage);
  void lineBreak();
  void paintCharacter(std::uint8_t code);
  void scrollUp();
  TextScreen& activeText() {
    ++pageWrites_;
    return textPages_[static_cast<std::size_t>(activePage_)];
  }
  Page& active() {
    ++pageWrites_;
    return pages_[static_cast<std::size_t>(activePage_)];
  }
  void plot(int x, int y, int colour);
  void drawSegment(Point p, Point q, int colour, std::uint16_t pattern);

  // The foreground a mode switch sets, and where the graphics cursor starts on a new or
  // cleared screen; the display starts out with the text ones.
  static constexpr int kGraphicsForeground = 15;
  static constexpr int kTextForeground = 7;
  static constexpr Point kScreenMiddle{kScreenWidth / 2, kScreenHeight / 2};

  ScreenMode mode_ = ScreenMode::Console;
  int colourSwitch_ = 0;
  int activePage_ = 0;
  int visiblePage_ = 0;
  int foreground_ = kTextForeground;
  int background_ = 0;
  TextCursor cursor_;
  std::array<TextCursor, kPageCount> pageCursors_{};
  Point graphicsCursor_ = kScreenMiddle;
  std::array<Page, kPageCount> pages_{};
  std::array<TextScreen, kPageCount> textPages_{};  // Text40 has eight pages too
  TextListener* textListener_ = nullptr;
  std::uint64_t pageWrites_ = 0;
};

}  // namespace turfo
