// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/live_host.h"

#include <chrono>

#include "display/screen_image.h"

namespace turfo {

// Ties the show's thread to the pacer, the sound device and the frame timeline. The show waits in
// sleep on a condition that stop and resumed signal; stopped_ is guarded by the mutex, stays set,
// and makes sleep throw.
void LiveHost::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
}

std::int64_t LiveHost::nanosUntilAudible(Unit unit) {
  return pacer_.nanosUntilAudible(unit, monotonicNanos());
}

void LiveHost::resumed() {
  // Taken so that a sleep that has just seen the clock paused is waiting before the notice.
  { const std::lock_guard lock(mutex_); }
  wake_.notify_all();
}

void LiveHost::sleep(std::int64_t nanos) {
  std::unique_lock lock(mutex_);
  if (nanos > 0 && pacer_.paused()) {
    // The requested time is ignored while paused, as it means nothing until the clock runs again.
    wake_.wait(lock, [this] { return stopped_ || !pacer_.paused(); });
  } else if (nanos > 0) {
    wake_.wait_for(lock, std::chrono::nanoseconds(nanos), [this] { return stopped_; });
  }
  // Checked even when there was nothing to wait for, so a show that runs late can still be
  // stopped.
  if (stopped_) throw ShowStopped{};
}

void LiveHost::takeOver(Unit from, std::span<const SoundEvent> prelude) {
  if (audio_) {
    audio_->restartAt(from, prelude);
  } else {
    pacer_.restartAt(from);
  }
}

bool LiveHost::post(const SoundEvent& change) {
  // Without a device the change counts as taken, since false would mean a full hand-over.
  return !audio_ || audio_->post(change);
}

void LiveHost::completeBefore(Unit unit) {
  if (audio_) audio_->completeBefore(unit);
}

void LiveHost::showFrame(Unit fromUnit, const Display& display) {
  frames_.add(fromUnit, screenImage(display));
}

}  // namespace turfo
