// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/show_pacer.h"

namespace turfo {

// Tells which unit is audible and how long another has to wait, from the sound device's position
// or, when audio_ is null, from a free-running clock. mutex_ guards that clock and paused_. Both
// queries take the lock only inside position(), and it is not recursive, so a caller must not hold
// it.
void ShowPacer::start() {
  {
    const std::lock_guard lock(mutex_);
    freeRunning_.start(monotonicNanos());
  }
  if (audio_) audio_->resume();
}

void ShowPacer::restartAt(Unit unit) {
  if (audio_) return;
  const std::lock_guard lock(mutex_);
  freeRunning_.restartAt(unit, monotonicNanos());
}

void ShowPacer::setPaused(bool paused) {
  const std::lock_guard lock(mutex_);
  // A repeated request ends here, so the clock or device is told only of real changes.
  if (paused == paused_) return;
  paused_ = paused;
  if (audio_) {
    audio_->setPaused(paused);
  } else {
    freeRunning_.setPaused(paused, monotonicNanos());
  }
}

bool ShowPacer::paused() const {
  const std::lock_guard lock(mutex_);
  return paused_;
}

AudioPosition ShowPacer::position() const {
  if (audio_) return audio_->position();
  const std::lock_guard lock(mutex_);
  return freeRunning_.position();
}

Unit ShowPacer::audibleUnit(std::int64_t nowNanos) const {
  return audibleUnitAt(position(), nowNanos, sampleRate(), delay());
}

std::int64_t ShowPacer::nanosUntilAudible(Unit unit, std::int64_t nowNanos) const {
  return nanosUntilUnitAudible(position(), unit, nowNanos, sampleRate(), delay());
}

}  // namespace turfo
