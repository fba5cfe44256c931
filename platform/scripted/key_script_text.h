// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts read from text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scripted/key_names.h"
#include "support/outcome.h"

namespace turfo {

// The latest unit a script may name: far beyond the end of the show, and small enough that
// sample positions stay exact.
inline constexpr Unit kLatestUnit = 1'000'000'000;

// One key as `UNIT:KEY`, or the one line that says what is wrong with it, naming it as `what`
// was given.
Outcome<ScriptedKey> scriptedKeyFrom(std::string_view text, std::string_view what);

// `UNIT:KEY,UNIT:KEY,...` (an empty text is an empty script), each KEY as keyNamed takes it;
// or the one line that says what is wrong with it.
Outcome<KeyScript> keyScriptFrom(std::string_view text);

// One `UNIT:KEY` a line, in order (blank lines are skipped, and a line may end in "\r\n");
// a refused line is named as line N of `source`.
Outcome<KeyScript> keyScriptFromLines(std::string_view text, std::string_view source);

// The same lines given in pieces as a file is read, so that a long script is never held whole
// as text: each key is appended to `script` as soon as its line is complete.
class KeyLineReader {
 public:
  KeyLineReader(KeyScript& script, std::string source);

  // Room for the keys of a text of `bytes` bytes, so that a long script is not moved as it
  // grows: no line is shorter than "0:a\n". Only the room the keys fill is ever touched.
  void expect(std::size_t bytes) { script_.reserve(script_.size() + bytes / 4 + 1); }

  // The next piece of the text; a line may go on in the next piece. The first refused line
  // ends the reading; one longer than any key is refused as soon as it is.
  std::optional<Failure> take(std::string_view piece);
  // The end of the text, whose last line may have no newline.
  std::optional<Failure> finish();

 private:
  std::optional<Failure> takeLine(std::string_view line);

  KeyScript& script_;
  std::string source_;
  std::string cut_;  // the start of a line that the end of a piece cut
  std::size_t number_ = 0;
};

// A unit from 0 to kLatestUnit in decimal digits, or nothing.
std::optional<Unit> unitFrom(std::string_view text);

// The one line for a unit that unitFrom refuses: `what` names where it was given.
std::string badUnitMessage(std::string_view what, std::string_view text);

}  // namespace turfo
