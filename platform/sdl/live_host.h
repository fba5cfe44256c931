// SPDX-License-Identifier: GPL-2.0-or-later
// The live player's host.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/live/paced_host.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/frame_timeline.h"
#include "platform/sdl/show_pacer.h"

namespace turfo {

// The live player's paced host: its clock is the ShowPacer, it waits on a condition the event
// loop can cut short, the speaker's changes go to the sound device and the frames to the
// presenter's timeline.
class LiveHost final : public PacedHost {
 public:
  // `audio` may be null (no sound); everything outlives the host.
  LiveHost(ShowPacer& pacer, AudioOutput* audio, FrameTimeline& frames, Unit lead, Unit from)
      : PacedHost(lead, from), pacer_(pacer), audio_(audio), frames_(frames) {}

  // Any thread: the show ends at its next step, also while it waits (the host throws
  // ShowStopped there).
  void stop();
  // Any thread: the clock was resumed. While it is paused the show waits for this (or a stop)
  // instead of looking at the clock again and again.
  void resumed();

 private:
  std::int64_t nanosUntilAudible(Unit unit) override;
  void sleep(std::int64_t nanos) override;
  void takeOver(Unit from, std::span<const SoundEvent> prelude) override;
  bool post(const SoundEvent& change) override;
  void completeBefore(Unit unit) override;
  void showFrame(Unit fromUnit, const Display& display) override;

  ShowPacer& pacer_;
  AudioOutput* audio_;
  FrameTimeline& frames_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
};

}  // namespace turfo
