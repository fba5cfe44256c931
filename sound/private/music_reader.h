// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the characters and numbers of a music string.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace turfo {

// Reads the characters and numbers of a music string: blanks and tabs are skipped
// everywhere (also between the digits of a number) and lower case reads as upper case.
class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}

  // The next character, folded to upper case; nothing at the end of the text.
  std::optional<char> peek();
  std::optional<char> take();
  // Takes the next character if it is `wanted`.
  bool takeIf(char wanted);

  // A number that may be left out: the run of digits that follows, or 0 when none does.
  // Values too large for any command read as kTooLarge.
  int optionalNumber();
  // A number the command needs: nothing when the text ends or a letter follows; 0 when any
  // other non-digit follows.
  std::optional<int> requiredNumber();
  // Takes the run of dots that follows and says how many there were.
  int dots();

  static constexpr int kTooLarge = 65'536;

 private:
  void skipBlanks();

  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace turfo
