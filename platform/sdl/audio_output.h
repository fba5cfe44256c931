// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/live/pacing.h"
#include "platform/sdl/sound_event_ring.h"
#include "sound/square_wave.h"

namespace turfo {

// The sound device, fed from SDL's audio callback by the square-wave synthesis. The show
// thread hands it speaker changes and says up to which unit they are complete; the callback
// never renders past that point (it plays silence instead), so the synthesis always has its
// events in time, and the consumed sample count is the show's clock.
class AudioOutput {
 public:
  static constexpr int kPreferredRate = 48'000;
  static constexpr int kBufferFrames = 1024;

  // Opens the default device, paused; nothing (and `problem` says why) when there is none.
  static std::unique_ptr<AudioOutput> open(std::string& problem);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  void resume();
  // Silences the device for good; the callback no longer runs once this returns.
  void close();

  // Show thread: a speaker change; false while the hand-over is full.
  bool post(const SoundEvent& change) { return changes_.push(change); }
  // Show thread: every change before `unit` has been posted.
  void completeBefore(Unit unit) { completeBefore_.store(unit, std::memory_order_release); }

  AudioPosition position() const;
  int sampleRate() const { return synth_.sampleRate(); }

 private:
  AudioOutput();
  static void callback(void* self, Uint8* stream, int length);
  void fill(float* out, std::int64_t frames);
  void publish(const AudioPosition& position);

  SDL_AudioDeviceID device_ = 0;
  SquareWaveSynth synth_;
  SoundEventRing changes_;
  std::atomic<Unit> completeBefore_{0};
  // The latest position and its sequence count.
  std::atomic<std::uint32_t> sequence_{0};
  std::atomic<std::int64_t> samplesBefore_{0};
  std::atomic<std::int64_t> samplesAfter_{0};
  std::atomic<std::int64_t> atNanos_{0};
};

// Nanoseconds on the monotonic clock that paces the show.
std::int64_t monotonicNanos();

}  // namespace turfo
