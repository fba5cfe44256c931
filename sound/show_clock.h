// SPDX-License-Identifier: GPL-2.0-or-later
// The show's clock: the tone queue, its player, and the waits on them.
#pragma once

#include <cstdint>
#include <deque>

#include "sound/host.h"
#include "sound/tone_entry.h"
#include "support/key_buffer.h"
#include "support/time_units.h"

namespace turfo {

enum class PlaybackMode { Foreground, Background };

// tone and the music player measure lengths in steps; the queue holds sound units:
// n steps last n + n / 2 units, the half rounded down.
constexpr int unitsOfSteps(int steps) {
  return steps + steps / 2;
}

// The show's clock: the tone queue, its player on the sound-unit clock, and the calls that
// wait on them. Time moves only inside the waits, one unit at a time, through the host.
class ShowClock {
 public:
  static constexpr std::size_t kQueueCapacity = 38;

  ShowClock(Host& host, const KeyBuffer& keys) : host_(host), keys_(keys) {}

  // The show's current time.
  Unit now() const { return now_; }

  // Queues a tone of `duration` clock ticks; waits (in Foreground mode) until at most one
  // tone is still queued and the entry now sounding is in its last unit, never for itself.
  void tone(int frequency, float duration);
  // Waits n seconds of clock ticks, or until any key goes down after the call.
  void sleepSeconds(std::int32_t n);

  // Appends one entry, waiting while the queue is full (starting the player if it is
  // stopped then). Ranges are the caller's to check.
  void appendEntry(EntryKind kind, int frequency, int length);
  void startPlayer();
  bool isBusy() const { return pendingTones_ >= 2 || remainingUnits_ >= 2; }
  void waitWhileBusy();
  void stopAllSound();

  PlaybackMode mode() const { return mode_; }
  void setMode(PlaybackMode mode) { mode_ = mode; }

  bool running() const { return running_; }
  std::size_t queued() const { return queue_.size(); }
  int pendingTones() const { return pendingTones_; }
  int remainingUnits() const { return remainingUnits_; }

 private:
  // Moves time on one unit at a time until `done` holds; returns at once if it already does.
  template <typename Condition>
  void waitUntil(Condition done);
  void advanceOneUnit();
  void playerStep();

  Host& host_;
  const KeyBuffer& keys_;
  Unit now_ = 0;
  std::deque<ToneEntry> queue_;
  int pendingTones_ = 0;
  int remainingUnits_ = 0;
  bool running_ = false;
  Unit firstTick_ = 0;  // the player steps at every unit from here on while running
  PlaybackMode mode_ = PlaybackMode::Foreground;
};

}  // namespace turfo
