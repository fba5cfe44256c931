// SPDX-License-Identifier: GPL-2.0-or-later
// The live player's host.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "display/display.h"
#include "platform/live/visible_screen.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/frame_timeline.h"
#include "platform/sdl/show_pacer.h"
#include "platform/sdl/sound_prelude.h"
#include "sound/host.h"
#include "support/key_buffer.h"

namespace turfo {

// The live host: runs the show silently and unpaced up to the unit it plays from, then holds
// show time a fixed lead ahead of what is audible, hands the speaker's changes to the sound
// device, keeps a frame of every change of the picture for the presenter, and delivers the keys
// that went down, stamped with the unit at which they arrive.
class LiveHost final : public Host {
 public:
  // `audio` may be null (no sound); everything outlives the host.
  LiveHost(ShowPacer& pacer, AudioOutput* audio, FrameTimeline& frames, Unit lead, Unit from);

  // Show thread, before the show starts: what the host reads and fills.
  void attach(const Display& display, KeyBuffer& keys);
  // Show thread, after the show ended at `unit`: its last picture and sound are complete.
  void finish(Unit unit);

  void advanceTo(Unit unit) override;
  void soundStarted(Unit unit, const ToneEntry& entry) override;
  void soundStopped(Unit unit) override;

  // Any thread: a key went down; no press for a key that makes no entry in the key buffer.
  void keyWentDown(std::optional<KeyPress> press);
  // Any thread: the show ends at its next step, also while it waits (the host throws
  // ShowStopped there).
  void stop();

 private:
  // The show has reached the unit it plays from: sound and pacing take over there.
  void startPlaying();
  void recordFrame(Unit fromUnit);
  void waitUntilDue(Unit unit);
  void deliverKeys(Unit unit);
  void post(const SoundEvent& change);
  // Blocks for up to `nanos`; throws ShowStopped once stop() was called.
  void pause(std::int64_t nanos);

  ShowPacer& pacer_;
  AudioOutput* audio_;
  FrameTimeline& frames_;
  const Unit lead_;
  const Unit from_;
  bool playing_ = false;
  SoundPrelude prelude_;
  const Display* display_ = nullptr;
  KeyBuffer* keys_ = nullptr;
  VisibleScreen shown_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  std::vector<std::optional<KeyPress>> arrivedKeys_;
  std::vector<std::optional<KeyPress>> deliveringKeys_;
};

}  // namespace turfo
