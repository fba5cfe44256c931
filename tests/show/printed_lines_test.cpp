// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/printed_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace turfo {
namespace {

// Feeds sequences of prints to PrintedLines and compares the lines it reports through the host's
// linePrinted with the expected ones. LineHost ignores time and sound and only collects those
// lines. Each case gets its own host, clock and PrintedLines, so the memory of the line reported
// last can't leak from one case into the next.
class LineHost final : public Host {
 public:
  void advanceTo(Unit) override {}
  void soundStarted(Unit, const ToneEntry&) override {}
  void soundStopped(Unit) override {}
  void linePrinted(Unit, std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

struct Print {
  std::string text;
  // True by default, so {"DAYS"} in the table is a print that ends its line, while {"GREW FOR",
  // false} leaves it open for the next print.
  bool lineBreak = true;
};

struct LinesCase {
  const char* what;
  std::vector<Print> prints;
  std::vector<std::string> lines;
};

TEST(PrintedLines, APrintUpToALineBreakIsOneLineSaidOnce) {
  const std::vector<LinesCase> cases = {
      {"words, number and words",
       {{"GREW FOR", false}, {" 5 ", false}, {"DAYS"}},
       {"GREW FOR 5 DAYS"}},
      {"padding after the words", {{"HOURS   "}}, {"HOURS"}},
      {"a blank row erases", {{"      "}, {"A"}}, {"A"}},
      {"a scroller's frames",
       {{"NAME"}, {"NAME"}, {"NAME"}, {"      "}, {"NEXT"}},
       {"NAME", "NEXT"}},
      {"the same words again later", {{"A"}, {"B"}, {"A"}}, {"A", "B", "A"}},
      {"breaks inside the text", {{"ONE\r\nTWO"}}, {"ONE", "TWO"}},
      {"leading blanks kept", {{"  CENTRED"}}, {"  CENTRED"}},
      {"a line not yet ended", {{"HALF", false}}, {}},
  };
  for (const LinesCase& testCase : cases) {
    LineHost host;
    const KeyBuffer keys;
    const ShowClock clock(host, keys);
    PrintedLines lines(host, clock);
    for (const Print& print : testCase.prints) lines.printed(print.text, print.lineBreak);
    EXPECT_EQ(host.lines, testCase.lines) << testCase.what;
  }
}

}  // namespace
}  // namespace turfo
