// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <vector>

#include "sound/scripted_host.h"
#include "sound/show_clock.h"
#include "sound/sound_event.h"

namespace turfo::testing {

// What tests read from a run on the scripted host: the sounds it started and stopped, and a
// probe that looks at the run at every unit.

struct StartedSound {
  Unit unit = 0;
  ToneEntry entry;
  // The last unit at which the entry sounds if nothing cuts it off.
  Unit lastUnit() const { return unit + entry.length - 1; }
  friend bool operator==(const StartedSound&, const StartedSound&) = default;
};

inline std::vector<StartedSound> startedSounds(const ScriptedHost& host) {
  std::vector<StartedSound> started;
  for (const SoundEvent& event : host.soundEvents()) {
    if (event.started) started.push_back({event.unit, *event.started});
  }
  return started;
}

// The units at which all sound was dropped.
inline std::vector<Unit> soundStops(const ScriptedHost& host) {
  std::vector<Unit> stops;
  for (const SoundEvent& event : host.soundEvents()) {
    if (!event.started) stops.push_back(event.unit);
  }
  return stops;
}

// Calls `onUnit`, if set, whenever show time moves on.
struct UnitProbe final : Recorder {
  std::function<void(Unit)> onUnit;
  void advanceTo(Unit unit) override {
    if (onUnit) onUnit(unit);
  }
};

// A show clock on the scripted host, as the sound tests use it.
struct Clock {
  KeyBuffer keys;
  ScriptedHost host{keys};
  ShowClock tones{host, keys};

  // A key that produces an entry arrives at `unit`.
  void pressAt(Unit unit, KeyPress key) { host.script({unit, {key}}); }
  // A modifier alone goes down at `unit`.
  void modifierAt(Unit unit) { host.script({unit, {{}, true}}); }

  std::vector<StartedSound> started() const { return startedSounds(host); }
  std::vector<Unit> stopped() const { return soundStops(host); }

  // Moves time on to `unit` exactly, through a sleep that a modifier key ends.
  void runTo(Unit unit) {
    modifierAt(unit);
    tones.sleepSeconds(0);
  }
  // Lets the player sound everything still queued, until it stops by itself.
  void playOut() {
    while (tones.running()) tones.sleepSeconds(1);
  }
};

}  // namespace turfo::testing
