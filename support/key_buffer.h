// SPDX-License-Identifier: GPL-2.0-or-later
// The key presses not yet polled, and the poll.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "support/time_units.h"

namespace turfo {

// One key press as the keyboard delivers it: the character it produces (0 for keys that
// produce none, such as cursor keys) and the key's scan code.
struct KeyPress {
  std::uint8_t character = 0;
  std::uint8_t keyCode = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// The first-in first-out store of key presses not yet polled, plus the time of the latest
// key-down of any kind (modifiers included), which is what ends a sleep early.
// Hosts fill it; the show empties it through pollKey.
class KeyBuffer {
 public:
  // A key that produces an entry went down at `unit`.
  void press(KeyPress key, Unit unit);
  // A key that produces no entry (a modifier alone) went down at `unit`.
  void keyDown(Unit unit);

  std::optional<KeyPress> take();
  bool empty() const { return pending_.empty(); }
  std::size_t size() const { return pending_.size(); }
  // The latest unit at which any key went down, if one ever did.
  std::optional<Unit> latestKeyDown() const { return latestKeyDown_; }

 private:
  std::deque<KeyPress> pending_;
  std::optional<Unit> latestKeyDown_;
};

// Takes at most one key press: "" when none is pending, the character for a key that has
// one, and "\0" followed by the key code for a key that has none.
std::string pollKey(KeyBuffer& keys);

}  // namespace turfo
