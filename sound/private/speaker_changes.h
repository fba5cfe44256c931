// SPDX-License-Identifier: GPL-2.0-or-later
// The synthesiser's queue of pending speaker changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace turfo {

// A change of what the speaker plays: a tone of `divisor` (0 for silence) from `time` on.
struct SpeakerChange {
  std::int64_t time = 0;
  std::int64_t divisor = 0;
  // The silence after an entry's last unit: provisional, since the next entry may start then;
  // a change given later for this time or earlier replaces it.
  bool entryEnd = false;
};

// A first-in first-out store of changes that allocates only when it grows, never when it
// gives changes out.
class SpeakerChangeQueue {
 public:
  static constexpr std::size_t kInitialCapacity = 256;

  SpeakerChangeQueue() : items_(kInitialCapacity) {}

  bool empty() const { return count_ == 0; }
  const SpeakerChange& front() const { return items_[head_]; }
  const SpeakerChange& back() const { return items_[(head_ + count_ - 1) % items_.size()]; }
  void popFront() {
    head_ = (head_ + 1) % items_.size();
    --count_;
  }
  void popBack() { --count_; }
  void pushBack(const SpeakerChange& change) {
    if (count_ == items_.size()) grow();
    items_[(head_ + count_) % items_.size()] = change;
    ++count_;
  }

 private:
  void grow() {
    std::vector<SpeakerChange> larger(items_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) larger[i] = items_[(head_ + i) % items_.size()];
    items_ = std::move(larger);
    head_ = 0;
  }

  std::vector<SpeakerChange> items_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace turfo
