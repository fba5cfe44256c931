// SPDX-License-Identifier: GPL-2.0-or-later
// The host interface that the show calls as its time moves on, and a host that does nothing.
#pragma once

#include <string_view>

#include "sound/tone_entry.h"
#include "support/time_units.h"

namespace turfo {

// What drives the show: the show calls its host whenever show time moves on and whenever the
// speaker changes. A live host paces time against a real clock and feeds a speaker; a
// headless host records. Hosts deliver key presses into the show's KeyBuffer, each stamped
// with the unit at which it arrived, during advanceTo.
class Host {
 public:
  virtual ~Host() = default;

  // Show time moves from unit - 1 to `unit`. Everything the show drew up to unit - 1 is final;
  // the display shows it until the show draws again at `unit` or later. Called once per unit,
  // in order, before the player's step of that unit.
  virtual void advanceTo(Unit unit) = 0;

  // The player started `entry` at `unit`; it sounds for entry.length units unless cut off.
  virtual void soundStarted(Unit unit, const ToneEntry& entry) = 0;

  // Everything queued and sounding was dropped at `unit` (the speaker is silent from there).
  virtual void soundStopped(Unit unit) = 0;

  // The show printed `line` at `unit` (the words a viewer reads, once each); most hosts need
  // only the picture.
  virtual void linePrinted(Unit /*unit*/, std::string_view /*line*/) {}
};

// Thrown by a host from any of its calls to stop the show before it ends by itself (the window
// closed, a signal arrived); runShow catches it and returns ShowEndReason::Stopped.
struct ShowStopped {};

// A host that does nothing: time runs as fast as the machine allows and nothing is recorded.
class SilentHost final : public Host {
 public:
  void advanceTo(Unit) override {}
  void soundStarted(Unit, const ToneEntry&) override {}
  void soundStopped(Unit) override {}
};

}  // namespace turfo
