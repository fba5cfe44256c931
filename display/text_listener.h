// SPDX-License-Identifier: GPL-2.0-or-later
// What hears the display's text as it is printed.
#pragma once

#include <string_view>

namespace turfo {

// Told of every print on the display, in order, after it was drawn: what lets a host say the
// show's words (a screen reader's captions) without reading them back from the pixels.
class TextListener {
 public:
  virtual ~TextListener() = default;
  // `text` was printed; `lineBreak` when the print ended with a line break.
  virtual void printed(std::string_view text, bool lineBreak) = 0;
};

}  // namespace turfo
