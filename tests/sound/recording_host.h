// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "sound/host.h"
#include "sound/tone_out.h"
#include "support/key_buffer.h"

namespace turfo::testing {

struct StartedSound {
  Unit unit = 0;
  ToneEntry entry;
  // The last unit at which the entry sounds if nothing cuts it off.
  Unit lastUnit() const { return unit + entry.length - 1; }
};

// Records what the player starts and stops, and delivers scripted key presses into the show's
// key buffer when time reaches their unit.
class RecordingHost final : public Host {
 public:
  explicit RecordingHost(KeyBuffer& keys) : keys_(keys) {}

  // A key that produces an entry arrives at `unit`.
  void pressAt(Unit unit, KeyPress key) { scripted_.emplace(unit, key); }
  // A modifier alone goes down at `unit`.
  void modifierAt(Unit unit) { scripted_.emplace(unit, std::nullopt); }

  void advanceTo(Unit unit) override {
    const auto [first, last] = scripted_.equal_range(unit);
    for (auto it = first; it != last; ++it) {
      if (it->second) {
        keys_.press(*it->second, unit);
      } else {
        keys_.keyDown(unit);
      }
    }
  }
  void soundStarted(Unit unit, const ToneEntry& entry) override {
    started.push_back({unit, entry});
  }
  void soundStopped(Unit unit) override { stopped.push_back(unit); }

  std::vector<StartedSound> started;
  std::vector<Unit> stopped;

 private:
  KeyBuffer& keys_;
  std::multimap<Unit, std::optional<KeyPress>> scripted_;
};

// A show clock with a recording host, as the sound tests use it.
struct Clock {
  KeyBuffer keys;
  RecordingHost host{keys};
  ToneOut tones{host, keys};

  // Moves time on to `unit` exactly, through a sleep that a modifier key ends.
  void runTo(Unit unit) {
    host.modifierAt(unit);
    tones.sleepSeconds(0);
  }
  // Lets the player sound everything still queued, until it stops by itself.
  void playOut() {
    while (tones.running()) tones.sleepSeconds(1);
  }
};

}  // namespace turfo::testing
