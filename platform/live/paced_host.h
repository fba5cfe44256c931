// SPDX-License-Identifier: GPL-2.0-or-later
// What every live host does as show time moves on, whatever its clock and its outputs.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "platform/live/sound_prelude.h"
#include "platform/live/visible_screen.h"
#include "sound/host.h"
#include "sound/sound_event.h"
#include "support/key_buffer.h"

namespace turfo {

// A live host: runs the show silently and unpaced up to the unit it plays from, then holds
// show time a fixed lead ahead of what is audible, hands the speaker's changes to the sound
// output, keeps a frame of every change of the picture, and delivers the keys that went down,
// stamped with the unit at which they arrive. Each host supplies its clock, its way of waiting
// and its outputs through the private functions below.
class PacedHost : public Host {
 public:
  PacedHost(Unit lead, Unit from) : lead_(lead), from_(from), prelude_(from) {}

  // Show thread, before the show starts: what the host reads and fills.
  void attach(const Display& display, KeyBuffer& keys);
  // Show thread, after the show ended at `unit`: its last picture and sound are complete.
  void finish(Unit unit);

  void advanceTo(Unit unit) final;
  void soundStarted(Unit unit, const ToneEntry& entry) final;
  void soundStopped(Unit unit) final;
  void linePrinted(Unit unit, std::string_view line) final;

  // Any thread: a key went down; no press for a key that makes no entry in the key buffer.
  void keyWentDown(std::optional<KeyPress> press);

  Unit from() const { return from_; }

  // Once the show has ended, the sound plays silence on and its clock runs with it.
  static constexpr Unit kNoEnd = 1'000'000'000;

 private:
  // --- The clock and the wake-up ---
  // How long until `unit` begins to be audible; 0 once it has.
  virtual std::int64_t nanosUntilAudible(Unit unit) = 0;
  // Waits about `nanos` (up to it, or longer where waking up is dear); throws ShowStopped when
  // the show is to stop.
  virtual void sleep(std::int64_t nanos) = 0;

  // --- The outputs ---
  // The show has reached the unit it plays from: the sound takes over there from `prelude`,
  // the speaker changes leading up to it.
  virtual void takeOver(Unit from, std::span<const SoundEvent> prelude) = 0;
  // A change of the speaker from the unit played from on; false when the output cannot take
  // it yet (then it is offered again after a short sleep).
  virtual bool post(const SoundEvent& change) = 0;
  // Every change of the speaker before `unit` has been posted.
  virtual void completeBefore(Unit unit) = 0;
  // The picture changed: `display` shows it from `fromUnit` on.
  virtual void showFrame(Unit fromUnit, const Display& display) = 0;
  // A line of the show's words, printed at `unit`; most hosts show the picture alone.
  virtual void sayLine(Unit /*unit*/, std::string_view /*line*/) {}

  void startPlaying();
  void recordFrame(Unit fromUnit);
  void waitUntilDue(Unit unit);
  void deliverKeys(Unit unit);
  void send(const SoundEvent& change);

  const Unit lead_;
  const Unit from_;
  bool playing_ = false;
  SoundPrelude prelude_;
  const Display* display_ = nullptr;
  KeyBuffer* keys_ = nullptr;
  VisibleScreen shown_;

  std::mutex keysMutex_;
  std::vector<std::optional<KeyPress>> arrivedKeys_;
  std::vector<std::optional<KeyPress>> deliveringKeys_;
};

}  // namespace turfo
