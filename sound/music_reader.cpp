// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/private/music_reader.h"

#include <algorithm>

namespace turfo {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// Only ASCII letters fold; every other byte reads as itself.
char upperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

void MusicReader::skipBlanks() {
  while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
    ++position_;
  }
}

// Moves past blanks but not past the character itself, so callers can step over it with one
// increment.
std::optional<char> MusicReader::peek() {
  skipBlanks();
  if (position_ >= text_.size()) return std::nullopt;
  return upperCase(text_[position_]);
}

std::optional<char> MusicReader::take() {
  const std::optional<char> next = peek();
  if (next) ++position_;
  return next;
}

bool MusicReader::takeIf(char wanted) {
  // At the end of the text the empty optional differs from any character. `wanted` must be upper
  // case, since peek folds.
  if (peek() != wanted) return false;
  ++position_;
  return true;
}

int MusicReader::optionalNumber() {
  int value = 0;
  for (std::optional<char> next = peek(); next && isDigit(*next); next = peek()) {
    // Capping at each digit keeps a long run from overflowing int: the largest value before the
    // cap is 65,536 * 10 + 9 = 655,369.
    value = std::min(value * 10 + (*next - '0'), kTooLarge);
    ++position_;
  }
  return value;
}

std::optional<int> MusicReader::requiredNumber() {
  const std::optional<char> next = peek();
  // A semicolon is neither digit nor letter, so it reads as 0 and stays for the caller to take.
  if (!next || isLetter(*next)) return std::nullopt;
  return optionalNumber();
}

int MusicReader::dots() {
  int count = 0;
  while (takeIf('.')) ++count;
  return count;
}

}  // namespace turfo
