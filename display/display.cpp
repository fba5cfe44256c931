// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/display.h"

#include "support/show_error.h"

namespace turfo {

namespace {

int checkedPage(int page) {
  if (page < 0 || page >= kPageCount) illegalFunctionCall();
  return page;
}

void checkRange(std::optional<int> value, int low, int high) {
  if (value && (*value < low || *value > high)) illegalFunctionCall();
}

}  // namespace

Display::Display() = default;

void Display::setScreen(std::optional<ScreenMode> mode, std::optional<int> colourSwitch,
                        std::optional<int> activePage, std::optional<int> visiblePage) {
  // Resolve everything before changing anything, so that a failed call leaves the mode in force.
  const ScreenMode newMode = mode.value_or(mode_);
  if (newMode == ScreenMode::Console) illegalFunctionCall();
  int newSwitch = colourSwitch_;
  if (colourSwitch) {
    newSwitch = *colourSwitch != 0 ? 1 : 0;
  } else if (mode) {
    newSwitch = *mode == ScreenMode::Text40 ? 1 : 0;
  }
  const bool sameMode = newMode == mode_ && newSwitch == colourSwitch_;
  const int newActive = activePage ? checkedPage(*activePage) : (sameMode ? activePage_ : 0);
  int newVisible = sameMode ? visiblePage_ : 0;
  if (visiblePage) {
    newVisible = checkedPage(*visiblePage);
  } else if (activePage) {
    newVisible = newActive;
  }
  if (sameMode && newActive == activePage_ && newVisible == visiblePage_) return;

  pageCursors_[static_cast<std::size_t>(activePage_)] = cursor_;
  foreground_ = newMode == ScreenMode::Graphics320 ? kGraphicsForeground : kTextForeground;
  const bool clears =
      newMode != mode_ || (newMode == ScreenMode::Text40 && newSwitch != colourSwitch_);
  if (clears) resetPages(activePage_);
  mode_ = newMode;
  colourSwitch_ = newSwitch;
  activePage_ = newActive;
  visiblePage_ = newVisible;
  cursor_ = pageCursors_[static_cast<std::size_t>(activePage_)];
}

// A new mode starts from blank pages; only the page that was active keeps its text cursor.
void Display::resetPages(int keptCursorPage) {
  ++pageWrites_;
  for (Page& page : pages_) page.fill(0);
  for (TextScreen& screen : textPages_) screen.fill(TextCell{});
  background_ = 0;
  graphicsCursor_ = kScreenMiddle;
  const TextCursor kept = pageCursors_[static_cast<std::size_t>(keptCursorPage)];
  pageCursors_.fill(TextCursor{});
  pageCursors_[static_cast<std::size_t>(keptCursorPage)] = kept;
}

// In Graphics320 the background is palette entry 0; on the text screens it is the cell
// background of characters printed afterwards, and foregrounds 16-31 print blinking.
void Display::setColour(std::optional<int> foreground, std::optional<int> background) {
  const bool graphics = mode_ == ScreenMode::Graphics320;
  checkRange(foreground, 0, graphics ? 15 : 31);
  checkRange(background, 0, 15);
  if (foreground) foreground_ = *foreground;
  if (background) background_ = *background;
}

void Display::clearScreen() {
  if (mode_ == ScreenMode::Graphics320) {
    active().fill(0);
  } else {
    activeText().fill(TextCell{});
  }
  cursor_ = TextCursor{};
  graphicsCursor_ = kScreenMiddle;
}

}  // namespace turfo
