// SPDX-License-Identifier: GPL-2.0-or-later
// The live player's sound device.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/live/pacing.h"
#include "platform/sdl/sound_event_ring.h"
#include "sound/square_wave.h"
#include "support/outcome.h"

namespace turfo {

// The sound device, fed from SDL's audio callback by the square-wave synthesis. The show
// thread hands it speaker changes and says up to which unit they are complete; the callback
// never renders past that point (it plays silence instead), so the synthesis always has its
// events in time, and the consumed sample count is the show's clock.
class AudioOutput {
 public:
  static constexpr int kPreferredRate = 48'000;
  // Small, so that show time need run only a little ahead of what is heard.
  static constexpr int kBufferFrames = 256;

  // Opens the default device, paused, at `gain` of the full level.
  static Outcome<std::unique_ptr<AudioOutput>> open(float gain);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  void resume();
  // Silences the device for good; the callback no longer runs once this returns.
  void close();
  // Any thread: while paused the device plays silence and the clock stands still.
  void setPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
  // Any thread: the level from the next buffer on, 0 to 1 of the full level.
  void setGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }

  // Show thread, before any change of a run that plays from `unit` is posted: the synthesis
  // goes on from `unit` as an unbroken run would, given `prelude`, the run's speaker changes
  // up to `unit` from one that left the speaker as it is at the start of its unit.
  void restartAt(Unit unit, std::span<const SoundEvent> prelude);
  // Show thread: a speaker change; false while the hand-over is full.
  bool post(const SoundEvent& change) { return changes_.push(change); }
  // Show thread: every change before `unit` has been posted.
  void completeBefore(Unit unit) { completeBefore_.store(unit, std::memory_order_release); }

  AudioPosition position() const;
  int sampleRate() const { return sampleRate_; }
  // How many samples the device holds between the callback and the loudspeaker.
  int bufferFrames() const { return bufferFrames_; }

 private:
  explicit AudioOutput(float gain);
  static void callback(void* self, Uint8* stream, int length);
  void fill(float* out, std::int64_t frames);
  void publish(const AudioPosition& position);

  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = kPreferredRate;
  int bufferFrames_ = kBufferFrames;
  std::atomic<float> gain_;
  SquareWaveSynth synth_;
  SoundEventRing changes_;
  std::atomic<Unit> completeBefore_{0};
  std::atomic<bool> paused_{false};
  // The latest position and its sequence count.
  std::atomic<std::uint32_t> sequence_{0};
  std::atomic<std::int64_t> samplesBefore_{0};
  std::atomic<std::int64_t> samplesAfter_{0};
  std::atomic<std::int64_t> atNanos_{0};
};

// Nanoseconds on the monotonic clock that paces the show.
std::int64_t monotonicNanos();

}  // namespace turfo
