// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's sound rendered on threads of its own while the show runs.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "sound/sound_event.h"
#include "sound/speaker_sound.h"
#include "sound/speaker_wave.h"

namespace turfo {

// The speaker's sound as SquareWaveSynth makes it, sample for sample, made a block at a time by
// threads of its own: two render the wave, taking turns by block, as far as the show has made
// it final, and one shapes it. The show's thread gives the events and says how far the sound
// is final, and never waits; one reader takes the finished blocks in order.
class AudioPipeline {
 public:
  explicit AudioPipeline(int sampleRate);
  ~AudioPipeline();  // stops the threads, whether or not everything was read
  AudioPipeline(const AudioPipeline&) = delete;
  AudioPipeline& operator=(const AudioPipeline&) = delete;

  // The show's thread, before anything else, for a sound that starts part-way through the show
  // (from 0 otherwise): its first sample, a synthesis's take-over point (see SoundPrelude).
  void startAt(std::int64_t firstSample);
  // The show's thread: an event, in the order of the show; then that no event to come changes
  // the sound before sample `sample`; at last, that the sound ends at `sampleCount`. Samples
  // are counted from the start of the show.
  void add(const SoundEvent& event);
  void finalBefore(std::int64_t sample);
  void end(std::int64_t sampleCount);

  // The reader: the count of samples it gets, from the first, once end() has given it (nothing
  // if stopped first).
  std::optional<std::int64_t> awaitSampleCount();
  // The next block of samples from the first on, valid until the next call; empty after the
  // last block or once stopped.
  std::span<const float> next();
  // Makes every wait end; nothing more is rendered.
  void stop();

 private:
  static constexpr std::size_t kBlock = 65'536;
  static constexpr auto kBlockSamples = static_cast<std::int64_t>(kBlock);
  static constexpr std::int64_t kSlots = 6;
  static constexpr int kWaveThreads = 2;
  struct Slot {
    std::array<double, kBlock> wave;
    std::array<float, kBlock> sound;
  };
  void renderWave(int thread);
  void shapeSound();
  bool waveDone(std::int64_t block) const {
    return waveNext_[static_cast<std::size_t>(block % kWaveThreads)] > block;
  }
  // The samples of `block`: nothing while that is not known yet, 0 past the end.
  std::optional<std::size_t> blockSize(std::int64_t block) const;
  void publish();
  Slot& slot(std::int64_t block) { return slots_[static_cast<std::size_t>(block % kSlots)]; }

  int sampleRate_;
  SpeakerSound sound_;
  std::vector<Slot> slots_;

  // The show's thread's own: what it has not handed over yet, counted from the first sample.
  std::vector<SoundEvent> unsent_;
  std::int64_t finalBefore_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t firstSample_ = 0;
  std::vector<SoundEvent> events_;  // every event handed over
  std::int64_t sharedFinalBefore_ = 0;
  std::optional<std::int64_t> sampleCount_;
  std::array<std::int64_t, kWaveThreads> waveNext_{};  // the block each wave thread renders next
  std::int64_t shaped_ = 0;                            // blocks the speaker has shaped
  std::int64_t read_ = 0;                              // blocks the reader is done with
  bool lent_ = false;                                  // the reader holds block read_
  bool stopping_ = false;

  std::array<std::thread, kWaveThreads> waveThreads_;
  std::thread soundThread_;
};

}  // namespace turfo
