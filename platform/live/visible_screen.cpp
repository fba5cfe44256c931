// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/visible_screen.h"

namespace turfo {

bool VisibleScreen::sameAs(const Display& display) const {
  if (mode_ != display.mode()) return false;
  switch (display.mode()) {
    case ScreenMode::Console:
      return true;
    case ScreenMode::Graphics320:
      return background_ == display.background() && page_ == display.page(display.visiblePage());
    case ScreenMode::Text40:
      return text_ == display.textScreen();
  }
  return false;
}

bool VisibleScreen::update(const Display& display) {
  if (sameAs(display)) return false;
  mode_ = display.mode();
  background_ = display.background();
  if (display.mode() == ScreenMode::Graphics320) page_ = display.page(display.visiblePage());
  if (display.mode() == ScreenMode::Text40) text_ = display.textScreen();
  return true;
}

}  // namespace turfo
