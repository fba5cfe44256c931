// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/show_pacer.h"

#include <limits>

namespace turfo {

namespace {

constexpr std::int64_t kRecheckNanos = 2'000'000;

}  // namespace

void ShowPacer::start() {
  {
    const std::lock_guard lock(mutex_);
    freeRunning_ = freeRunningFrom(monotonicNanos());
  }
  if (audio_) audio_->resume();
}

void ShowPacer::restartAt(Unit unit) {
  if (audio_) return;
  const std::lock_guard lock(mutex_);
  const std::int64_t sample = firstSampleOfUnit(unit, kClockRate);
  freeRunning_ = AudioPosition{sample, paused_ ? sample : std::numeric_limits<std::int64_t>::max(),
                               monotonicNanos()};
}

void ShowPacer::setPaused(bool paused) {
  const std::lock_guard lock(mutex_);
  if (paused == paused_) return;
  paused_ = paused;
  if (audio_) {
    audio_->setPaused(paused);
    return;
  }
  // The free-running clock holds at the sample reached, then goes on from there.
  const std::int64_t now = monotonicNanos();
  const std::int64_t sample = audibleSample(freeRunning_, now, kClockRate);
  freeRunning_ =
      AudioPosition{sample, paused ? sample : std::numeric_limits<std::int64_t>::max(), now};
}

bool ShowPacer::paused() const {
  const std::lock_guard lock(mutex_);
  return paused_;
}

AudioPosition ShowPacer::position() const {
  if (audio_) return audio_->position();
  const std::lock_guard lock(mutex_);
  return freeRunning_;
}

Unit ShowPacer::audibleUnit(std::int64_t nowNanos) const {
  return unitAtSample(audibleSample(position(), nowNanos, sampleRate()) - delay(), sampleRate());
}

std::int64_t ShowPacer::nanosUntilAudible(Unit unit, std::int64_t nowNanos) const {
  return nanosUntilSample(position(), firstSampleOfUnit(unit, sampleRate()) + delay(), nowNanos,
                          sampleRate(), kRecheckNanos);
}

}  // namespace turfo
