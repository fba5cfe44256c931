// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/live/paced_host.h"

namespace turfo {

namespace {

// How long to wait before offering a change again to a sound output that was full.
constexpr std::int64_t kFullHandOverRetryNanos = 1'000'000;

}  // namespace

void PacedHost::attach(const Display& display, KeyBuffer& keys) {
  display_ = &display;
  keys_ = &keys;
}

void PacedHost::finish(Unit unit) {
  if (!playing_) startPlaying();
  recordFrame(unit);
  completeBefore(kNoEnd);
}

void PacedHost::advanceTo(Unit unit) {
  sleep(0);
  if (!playing_) {
    // The changes of unit `from_` come after its step, so the sound takes over one step later.
    if (unit <= from_) return;
    startPlaying();
  }
  // What was drawn during the previous unit is final now; so are its speaker changes.
  recordFrame(unit - 1);
  completeBefore(unit);
  waitUntilDue(unit);
  deliverKeys(unit);
}

void PacedHost::soundStarted(Unit unit, const ToneEntry& entry) {
  send(SoundEvent{unit, entry});
}

void PacedHost::soundStopped(Unit unit) {
  send(SoundEvent{unit, std::nullopt});
}

void PacedHost::linePrinted(Unit unit, std::string_view line) {
  // What the fast-forward printed was never seen.
  if (unit >= from_) sayLine(unit, line);
}

void PacedHost::keyWentDown(std::optional<KeyPress> press) {
  const std::lock_guard lock(keysMutex_);
  arrivedKeys_.push_back(press);
}

void PacedHost::startPlaying() {
  playing_ = true;
  takeOver(from_, prelude_.changes());
}

void PacedHost::recordFrame(Unit fromUnit) {
  if (shown_.update(*display_)) showFrame(fromUnit, *display_);
}

void PacedHost::waitUntilDue(Unit unit) {
  for (;;) {
    const std::int64_t wait = nanosUntilAudible(unit - lead_);
    if (wait == 0) return;
    sleep(wait);
  }
}

void PacedHost::deliverKeys(Unit unit) {
  {
    const std::lock_guard lock(keysMutex_);
    if (arrivedKeys_.empty()) return;
    deliveringKeys_.swap(arrivedKeys_);
  }
  for (const std::optional<KeyPress>& press : deliveringKeys_) {
    if (press) {
      keys_->press(*press, unit);
    } else {
      keys_->keyDown(unit);
    }
  }
  deliveringKeys_.clear();
}

void PacedHost::send(const SoundEvent& change) {
  if (!playing_) {
    prelude_.add(change);
    return;
  }
  while (!post(change)) sleep(kFullHandOverRetryNanos);
}

}  // namespace turfo
