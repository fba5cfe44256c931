// SPDX-License-Identifier: GPL-2.0-or-later
// The host of every run without a viewer, and the recorders it feeds.
#pragma once

#include <vector>

#include "sound/host.h"
#include "sound/key_script.h"
#include "sound/sound_event.h"
#include "support/key_buffer.h"

namespace turfo {

// What follows a scripted run (a recorder, a test's probe): it gets every call the host gets.
// Most look at the picture only, so the speaker's changes pass them by unless they override
// the sound calls.
class Recorder : public Host {
 public:
  void soundStarted(Unit, const ToneEntry&) override {}
  void soundStopped(Unit) override {}
};

// The host of every run without a viewer (the render tool, the tests): time runs as fast as
// the show asks for it, keys come from a script, every speaker change is kept, and the
// recorders attached to it see every call it gets.
class ScriptedHost final : public Host {
 public:
  // Keys scripted for unit 0 (or earlier) are in the buffer as soon as the host exists,
  // before the show starts. Keys of one unit arrive in script order.
  explicit ScriptedHost(KeyBuffer& keys, KeyScript script = {});

  // Adds a key for a unit that time has not reached yet, after the keys already scripted for
  // that unit.
  void script(const ScriptedKey& key);
  void attach(Host& recorder) { recorders_.push_back(&recorder); }
  // The run's keys, in the order they arrive.
  const KeyScript& keys() const { return script_; }

  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;
  void linePrinted(Unit unit, std::string_view line) override;

  const std::vector<SoundEvent>& soundEvents() const { return soundEvents_; }

 private:
  void deliverKeysUpTo(Unit unit);

  KeyBuffer& keys_;
  KeyScript script_;  // by unit; keys before nextKey_ have been delivered
  std::size_t nextKey_ = 0;
  std::vector<SoundEvent> soundEvents_;
  std::vector<Host*> recorders_;
};

}  // namespace turfo
