// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "platform/sdl/audio_output.h"
#include "platform/live/pacing.h"

namespace turfo {

// The clock the show is paced by and the picture follows: the sound device's consumed samples
// when there is a device, the monotonic clock otherwise.
class ShowPacer {
 public:
  // `audio` (may be null) outlives the pacer.
  explicit ShowPacer(AudioOutput* audio) : audio_(audio) {}

  // Starts the clock: the sound device plays, or free-running time counts from now.
  void start();

  Unit audibleUnit(std::int64_t nowNanos) const;
  // How long until `unit` begins to be audible (0 if it has); while the sound is held up, a
  // short wait after which to look again.
  std::int64_t nanosUntilAudible(Unit unit, std::int64_t nowNanos) const;

 private:
  AudioPosition position() const { return audio_ ? audio_->position() : freeRunning_; }
  int sampleRate() const { return audio_ ? audio_->sampleRate() : kClockRate; }

  // Any rate serves the free-running clock; this one keeps its steps far below a unit.
  static constexpr int kClockRate = 48'000;

  AudioOutput* audio_;
  AudioPosition freeRunning_ = freeRunningFrom(0);
};

}  // namespace turfo
