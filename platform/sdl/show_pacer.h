// SPDX-License-Identifier: GPL-2.0-or-later
// The clock that paces the live show.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/live/free_running_clock.h"
#include "platform/live/pacing.h"
#include "platform/sdl/audio_output.h"

namespace turfo {

// The clock the show is paced by and the picture follows: the sound device's consumed samples,
// less what its buffer still holds, when there is a device; the monotonic clock otherwise.
class ShowPacer {
 public:
  // `audio` (may be null) outlives the pacer.
  explicit ShowPacer(AudioOutput* audio) : audio_(audio) {}

  // Starts the clock: the sound device plays, or free-running time counts from now.
  void start();
  // Show thread: without a sound device, the clock goes on from the first sample of `unit`
  // (with one, restarting the sound output moves it).
  void restartAt(Unit unit);
  // Any thread: a paused clock stands still; sound falls silent.
  void setPaused(bool paused);
  bool paused() const;

  Unit audibleUnit(std::int64_t nowNanos) const;
  // How long until `unit` begins to be audible (0 if it has); while the sound is held up, a
  // short wait after which to look again.
  std::int64_t nanosUntilAudible(Unit unit, std::int64_t nowNanos) const;

 private:
  AudioPosition position() const;
  int sampleRate() const { return audio_ ? audio_->sampleRate() : FreeRunningClock::kRate; }
  // The samples between the callback and the loudspeaker.
  std::int64_t delay() const { return audio_ ? audio_->bufferFrames() : 0; }

  AudioOutput* audio_;
  mutable std::mutex mutex_;
  FreeRunningClock freeRunning_;
  bool paused_ = false;
};

}  // namespace turfo
