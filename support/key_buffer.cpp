// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/key_buffer.h"

#include <algorithm>

namespace turfo {

// Queues key presses in arrival order and hands them out one per poll, while the latest key-down
// time is kept apart, so taking a key never clears it.
void KeyBuffer::press(KeyPress key, Unit unit) {
  pending_.push_back(key);
  keyDown(unit);
}

void KeyBuffer::keyDown(Unit unit) {
  // The maximum keeps the time from moving back: a key-down at 7 reported after one at 9 leaves 9.
  latestKeyDown_ = latestKeyDown_ ? std::max(*latestKeyDown_, unit) : unit;
}

std::optional<KeyPress> KeyBuffer::take() {
  if (pending_.empty()) return std::nullopt;
  const KeyPress key = pending_.front();
  pending_.pop_front();
  return key;
}

std::string pollKey(KeyBuffer& keys) {
  const std::optional<KeyPress> key = keys.take();
  if (!key) return {};
  if (key->character != 0) return std::string(1, static_cast<char>(key->character));
  return std::string{'\0', static_cast<char>(key->keyCode)};
}

}  // namespace turfo
