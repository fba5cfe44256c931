// SPDX-License-Identifier: GPL-2.0-or-later
// The show's words, a line at a time, for the host.
#pragma once

#include <string>
#include <string_view>

#include "display/text_listener.h"
#include "sound/host.h"
#include "sound/show_clock.h"

namespace turfo {

// Joins the show's prints into the lines a viewer reads and hands each to the host with the
// unit it was printed at. A line is what is printed up to a line break (a counter's words and
// number are one line), without the blanks that pad it; blank lines erase and say nothing; a
// line printed again as it was (a scroller's next frame, the same words in a new colour) is
// said once.
class PrintedLines final : public TextListener {
 public:
  PrintedLines(Host& host, const ShowClock& clock) : host_(host), clock_(clock) {}

  void printed(std::string_view text, bool lineBreak) override;

 private:
  void endLine();

  Host& host_;
  const ShowClock& clock_;
  std::string line_;
  std::string lastLine_;
};

}  // namespace turfo
