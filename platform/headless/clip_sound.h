// SPDX-License-Identifier: GPL-2.0-or-later
// The sound of a recording that starts part-way through the show.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/headless/clip.h"
#include "platform/live/sound_prelude.h"
#include "sound/scripted_host.h"

namespace turfo {

// A recorder of the speaker's sound.
class SoundRecorder : public Recorder {
 public:
  // Time has reached `from`, the unit the recording starts at: the sound goes on from there as
  // in an unbroken run, given `prelude` (a SoundPrelude's changes). Comes before any other
  // call.
  virtual void takeOver(Unit from, std::span<const SoundEvent> prelude) = 0;
};

// Keeps what lies outside a clip from the sound recorders, and hands them, as time reaches its
// first unit, what they need to sound from there on as an unbroken run does: the speaker's
// changes the live player's jump keeps. After its last unit they hear nothing more.
class ClipSound final : public Recorder {
 public:
  explicit ClipSound(const Clip& clip) : from_(clip.from), to_(clip.to), prelude_(clip.from) {}

  void add(SoundRecorder& recorder) { recorders_.push_back(&recorder); }

  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override { pass({unit, entry}); }
  void soundStopped(Unit unit) override { pass({unit, std::nullopt}); }

 private:
  // True once the recorders have taken over, which they do when time reaches `unit`.
  bool reached(Unit unit);
  void pass(const SoundEvent& change);

  Unit from_;
  std::optional<Unit> to_;
  SoundPrelude prelude_;
  bool started_ = false;
  std::vector<SoundRecorder*> recorders_;
};

}  // namespace turfo
