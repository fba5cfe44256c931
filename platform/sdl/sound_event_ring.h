// SPDX-License-Identifier: GPL-2.0-or-later
// The lock-free hand-over of speaker changes to the audio callback.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

#include "sound/sound_event.h"

namespace turfo {

// Carries speaker changes from the show thread (the only writer) to the audio callback (the
// only reader) without locks or allocation.
class SoundEventRing {
 public:
  static constexpr std::size_t kCapacity = 4096;

  // False when the ring is full; the writer tries again later.
  bool push(const SoundEvent& change) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == kCapacity) return false;
    slots_[tail % kCapacity] = change;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  std::optional<SoundEvent> pop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    const SoundEvent change = slots_[head % kCapacity];
    head_.store(head + 1, std::memory_order_release);
    return change;
  }

 private:
  std::array<SoundEvent, kCapacity> slots_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

}  // namespace turfo
