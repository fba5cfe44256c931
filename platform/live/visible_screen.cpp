// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/visible_screen.h"

#include <cstdint>
#include <cstring>

namespace turfo {

namespace {

// The live hosts compare a page every unit, and the web module's memcmp goes byte by byte: a
// machine word at a time is several times quicker there and no slower elsewhere.
bool samePixels(const Page& a, const Page& b) {
  using Word = std::uint64_t;
  static_assert(sizeof(Page) % sizeof(Word) == 0);
  for (std::size_t at = 0; at < a.size(); at += sizeof(Word)) {
    Word left = 0;
    Word right = 0;
    std::memcpy(&left, a.data() + at, sizeof(Word));
    std::memcpy(&right, b.data() + at, sizeof(Word));
    if (left != right) return false;
  }
  return true;
}

}  // namespace

bool VisibleScreen::sameAs(const Display& display) const {
  if (mode_ != display.mode()) return false;
  switch (display.mode()) {
    case ScreenMode::Console:
      return true;
    case ScreenMode::Graphics320:
      return background_ == display.background() &&
             samePixels(page_, display.page(display.visiblePage()));
    case ScreenMode::Text40:
      return text_ == display.textScreen();
  }
  return false;
}

bool VisibleScreen::untouched(const Display& display) const {
  return mode_ == display.mode() && pageWrites_ == display.pageWrites() &&
         visiblePage_ == display.visiblePage() && background_ == display.background();
}

bool VisibleScreen::update(const Display& display) {
  if (untouched(display)) return false;
  pageWrites_ = display.pageWrites();
  visiblePage_ = display.visiblePage();
  if (sameAs(display)) return false;
  mode_ = display.mode();
  background_ = display.background();
  if (display.mode() == ScreenMode::Graphics320) page_ = display.page(display.visiblePage());
  if (display.mode() == ScreenMode::Text40) text_ = display.textScreen();
  return true;
}

}  // namespace turfo
