// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/printed_lines.h"

namespace turfo {

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

}  // namespace

void PrintedLines::printed(std::string_view text, bool lineBreak) {
  for (const char character : text) {
    // A carriage return and line feed pair ends the line twice; the second call finds it empty and
    // reports nothing.
    if (character == kCarriageReturn || character == kLineFeed) {
      endLine();
    } else {
      line_ += character;
    }
  }
  if (lineBreak) endLine();
}

void PrintedLines::endLine() {
  const std::size_t end = line_.find_last_not_of(' ');
  line_.erase(end == std::string::npos ? 0 : end + 1);
  if (!line_.empty() && line_ != lastLine_) {
    host_.linePrinted(clock_.now(), line_);
    // Blank lines don't reach this, so the same words printed again after an erasing line still
    // count as a repeat.
    lastLine_ = line_;
  }
  line_.clear();
}

}  // namespace turfo
