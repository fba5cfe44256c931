// SPDX-License-Identifier: GPL-2.0-or-later
// The web page's live host.
#pragma once

#include <cstdint>

#include "platform/live/free_running_clock.h"
#include "platform/live/paced_host.h"

namespace turfo {

// The web page's paced host: its clock is the samples the audio worklet has rendered (or the
// page's monotonic clock when there is no sound), it waits by suspending the show until the
// page's clock moves on, and the speaker's changes, the frames and the show's words go to the
// page.
class BrowserHost final : public PacedHost {
 public:
  // `sampleRate` is the worklet's, 0 when the show runs silent; the clock starts now.
  BrowserHost(int sampleRate, Unit lead, Unit from);

  // The show ends at its next step, also while it waits.
  void stop();
  // A paused clock stands still; the worklet falls silent.
  void setPaused(bool paused);
  Unit audibleUnit() const;

 private:
  std::int64_t nanosUntilAudible(Unit unit) override;
  void sleep(std::int64_t nanos) override;
  void takeOver(Unit from, std::span<const SoundEvent> prelude) override;
  bool post(const SoundEvent& change) override;
  void completeBefore(Unit unit) override;
  void showFrame(Unit fromUnit, const Display& display) override;
  void sayLine(Unit unit, std::string_view line) override;

  AudioPosition position() const;
  int clockRate() const;

  const int sampleRate_;
  FreeRunningClock freeRunning_;
  bool stopped_ = false;
};

// Nanoseconds on the page's monotonic clock (performance.now).
std::int64_t pageNanos();

}  // namespace turfo
