// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include "platform/scripted/key_names.h"
#include "sound/host.h"
#include "sound/sound_event.h"
#include "support/key_buffer.h"

namespace turfo {

// The headless host: time runs as fast as the show asks for it, keys come from a script,
// and every speaker change is kept. Recorders attached to it see every call it gets.
class ScriptedHost final : public Host {
 public:
  // Keys scripted for unit 0 (or earlier) are in the buffer as soon as the host exists,
  // before the show starts. Keys of one unit arrive in script order.
  ScriptedHost(KeyBuffer& keys, KeyScript script);

  void attach(Host& recorder) { recorders_.push_back(&recorder); }

  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;

  const std::vector<SoundEvent>& soundEvents() const { return soundEvents_; }

 private:
  void deliverKeysUpTo(Unit unit);

  KeyBuffer& keys_;
  KeyScript script_;
  std::size_t nextKey_ = 0;
  std::vector<SoundEvent> soundEvents_;
  std::vector<Host*> recorders_;
};

}  // namespace turfo
