// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/live_host.h"

#include <chrono>

namespace turfo {

namespace {

constexpr std::int64_t kFullHandOverRetryNanos = 1'000'000;
// Once the show has ended, the sound device plays silence on and its clock runs with it.
constexpr Unit kNoEnd = 1'000'000'000;

}  // namespace

LiveHost::LiveHost(ShowPacer& pacer, AudioOutput* audio, FrameTimeline& frames, Unit lead,
                   Unit from)
    : pacer_(pacer), audio_(audio), frames_(frames), lead_(lead), from_(from), prelude_(from) {}

void LiveHost::attach(const Display& display, KeyBuffer& keys) {
  display_ = &display;
  keys_ = &keys;
}

void LiveHost::finish(Unit unit) {
  if (!playing_) startPlaying();
  recordFrame(unit);
  if (audio_) audio_->completeBefore(kNoEnd);
}

void LiveHost::advanceTo(Unit unit) {
  pause(0);
  if (!playing_) {
    // The changes of unit `from_` come after its step, so the sound takes over one step later.
    if (unit <= from_) return;
    startPlaying();
  }
  // What was drawn during the previous unit is final now; so are its speaker changes.
  recordFrame(unit - 1);
  if (audio_) audio_->completeBefore(unit);
  waitUntilDue(unit);
  deliverKeys(unit);
}

void LiveHost::soundStarted(Unit unit, const ToneEntry& entry) {
  post(SoundEvent{unit, entry});
}

void LiveHost::soundStopped(Unit unit) {
  post(SoundEvent{unit, std::nullopt});
}

void LiveHost::keyWentDown(std::optional<KeyPress> press) {
  const std::lock_guard lock(mutex_);
  arrivedKeys_.push_back(press);
}

void LiveHost::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
}

void LiveHost::startPlaying() {
  playing_ = true;
  if (audio_) {
    audio_->restartAt(from_, prelude_.changes());
  } else {
    pacer_.restartAt(from_);
  }
}

void LiveHost::recordFrame(Unit fromUnit) {
  if (shown_.update(*display_)) frames_.add(fromUnit, screenImage(*display_));
}

void LiveHost::waitUntilDue(Unit unit) {
  for (;;) {
    const std::int64_t wait = pacer_.nanosUntilAudible(unit - lead_, monotonicNanos());
    if (wait == 0) return;
    pause(wait);
  }
}

void LiveHost::deliverKeys(Unit unit) {
  {
    const std::lock_guard lock(mutex_);
    if (arrivedKeys_.empty()) return;
    deliveringKeys_.swap(arrivedKeys_);
  }
  for (const std::optional<KeyPress>& press : deliveringKeys_) {
    if (press) {
      keys_->press(*press, unit);
    } else {
      keys_->keyDown(unit);
    }
  }
  deliveringKeys_.clear();
}

void LiveHost::post(const SoundEvent& change) {
  if (!playing_) {
    prelude_.add(change);
    return;
  }
  if (!audio_) return;
  while (!audio_->post(change)) pause(kFullHandOverRetryNanos);
}

void LiveHost::pause(std::int64_t nanos) {
  std::unique_lock lock(mutex_);
  if (nanos > 0) wake_.wait_for(lock, std::chrono::nanoseconds(nanos), [this] { return stopped_; });
  if (stopped_) throw ShowStopped{};
}

}  // namespace turfo
