// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/audio_pipeline.h"

#include <algorithm>

#include "platform/headless/staged_outputs.h"

namespace turfo {

AudioPipeline::AudioPipeline(int sampleRate)
    : sampleRate_(sampleRate), sound_(sampleRate), slots_(static_cast<std::size_t>(kSlots)) {
  for (int thread = 0; thread < kWaveThreads; ++thread) {
    waveNext_[static_cast<std::size_t>(thread)] = thread;
  }
  // The threads leave the cleanup signals to the thread that keeps the temporaries.
  const CleanupSignalsHeld signalsHeld;
  for (int thread = 0; thread < kWaveThreads; ++thread) {
    waveThreads_[static_cast<std::size_t>(thread)] =
        std::thread([this, thread] { renderWave(thread); });
  }
  soundThread_ = std::thread([this] { shapeSound(); });
}

AudioPipeline::~AudioPipeline() {
  stop();
  for (std::thread& thread : waveThreads_) thread.join();
  soundThread_.join();
}

void AudioPipeline::startAt(std::int64_t firstSample) {
  const std::lock_guard lock(mutex_);
  firstSample_ = firstSample;
}

void AudioPipeline::add(const SoundEvent& event) {
  unsent_.push_back(event);
}

// Hands over only once a whole block more is final, so that the show rarely takes the lock.
void AudioPipeline::finalBefore(std::int64_t sample) {
  finalBefore_ = std::max(finalBefore_, sample - firstSample_);
  if (finalBefore_ / kBlockSamples > sharedFinalBefore_ / kBlockSamples) publish();
}

void AudioPipeline::end(std::int64_t sampleCount) {
  finalBefore_ = std::max<std::int64_t>(sampleCount - firstSample_, 0);
  {
    const std::lock_guard lock(mutex_);
    sampleCount_ = finalBefore_;
  }
  publish();
}

void AudioPipeline::publish() {
  {
    const std::lock_guard lock(mutex_);
    events_.insert(events_.end(), unsent_.begin(), unsent_.end());
    sharedFinalBefore_ = finalBefore_;
  }
  unsent_.clear();
  changed_.notify_all();
}

void AudioPipeline::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
}

std::optional<std::size_t> AudioPipeline::blockSize(std::int64_t block) const {
  const std::int64_t start = block * kBlockSamples;
  if (sampleCount_) {
    return static_cast<std::size_t>(
        std::clamp(*sampleCount_ - start, std::int64_t{0}, kBlockSamples));
  }
  if (sharedFinalBefore_ >= start + kBlockSamples) return kBlock;
  return std::nullopt;
}

// Each wave thread is given every event and skips the blocks of the other. It starts once the
// first sample is known, which is before any event is handed over.
void AudioPipeline::renderWave(int thread) {
  std::optional<SpeakerWave> wave;
  std::vector<SoundEvent> fresh;
  std::size_t given = 0;
  for (std::int64_t block = thread;; block += kWaveThreads) {
    std::size_t size = 0;
    {
      std::unique_lock lock(mutex_);
      // A slot is refilled only once its block has been read.
      changed_.wait(lock,
                    [&] { return stopping_ || (blockSize(block) && read_ > block - kSlots); });
      if (stopping_) return;
      size = *blockSize(block);
      fresh.assign(events_.begin() + static_cast<std::ptrdiff_t>(given), events_.end());
      given = events_.size();
      if (!wave) wave.emplace(sampleRate_, firstSample_);
    }
    for (const SoundEvent& event : fresh) wave->apply(event);
    if (size == 0) return;
    wave->skip(firstSample_ + block * kBlockSamples - wave->renderedSamples());
    wave->render(std::span(slot(block).wave).first(size));
    {
      const std::lock_guard lock(mutex_);
      waveNext_[static_cast<std::size_t>(thread)] = block + kWaveThreads;
    }
    changed_.notify_all();
  }
}

void AudioPipeline::shapeSound() {
  for (std::int64_t block = 0;; ++block) {
    std::size_t size = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || waveDone(block) || blockSize(block) == 0; });
      if (stopping_ || !waveDone(block)) return;
      size = *blockSize(block);
    }
    Slot& taken = slot(block);
    sound_.shape(std::span(taken.wave).first(size), std::span(taken.sound).first(size));
    {
      const std::lock_guard lock(mutex_);
      ++shaped_;
    }
    changed_.notify_all();
  }
}

std::optional<std::int64_t> AudioPipeline::awaitSampleCount() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopping_ || sampleCount_; });
  return sampleCount_;
}

std::span<const float> AudioPipeline::next() {
  std::unique_lock lock(mutex_);
  if (lent_) {  // the block given last time is read: its slot may be refilled
    ++read_;
    lent_ = false;
    changed_.notify_all();
  }
  const std::int64_t block = read_;
  changed_.wait(lock, [&] { return stopping_ || shaped_ > block || blockSize(block) == 0; });
  if (stopping_ || shaped_ <= block) return {};
  lent_ = true;
  return std::span(slot(block).sound).first(*blockSize(block));
}

}  // namespace turfo
