// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/audio_output.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <stdexcept>

#include "platform/live/sound_take_over.h"

namespace turfo {

std::int64_t monotonicNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Outcome<std::unique_ptr<AudioOutput>> AudioOutput::open(float gain) {
  std::unique_ptr<AudioOutput> output(new AudioOutput(gain));
  SDL_AudioSpec wanted{};
  wanted.freq = kPreferredRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &AudioOutput::callback;
  wanted.userdata = output.get();
  // The synthesis runs at the rate the device prefers; SDL converts format and channels.
  SDL_AudioSpec obtained{};
  output->device_ =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (output->device_ != 0 && obtained.freq != kPreferredRate) {
    // The device starts paused, so the callback cannot see the synthesis being replaced.
    try {
      output->synth_ = SquareWaveSynth(obtained.freq);
    } catch (const std::invalid_argument&) {
      // A rate the synthesis does not support: SDL resamples from the preferred one instead.
      SDL_CloseAudioDevice(output->device_);
      output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    }
  }
  if (output->device_ == 0) return Failure{SDL_GetError()};
  output->sampleRate_ = output->synth_.sampleRate();
  output->bufferFrames_ = obtained.samples;
  return output;
}

AudioOutput::AudioOutput(float gain) : gain_(gain), synth_(kPreferredRate) {}

AudioOutput::~AudioOutput() {
  close();
}

void AudioOutput::resume() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

// A sequence lock: the callback makes the count odd while it writes. Each field is released
// by the writer and acquired by the reader, so a reader that sees any new field also sees the
// count moved on and reads again.
AudioPosition AudioOutput::position() const {
  for (;;) {
    const std::uint32_t before = sequence_.load(std::memory_order_acquire);
    const AudioPosition position{samplesBefore_.load(std::memory_order_acquire),
                                 samplesAfter_.load(std::memory_order_acquire),
                                 atNanos_.load(std::memory_order_acquire)};
    if ((before & 1U) == 0 && sequence_.load(std::memory_order_relaxed) == before) return position;
  }
}

void AudioOutput::publish(const AudioPosition& position) {
  sequence_.fetch_add(1, std::memory_order_acq_rel);
  samplesBefore_.store(position.samplesBefore, std::memory_order_release);
  samplesAfter_.store(position.samplesAfter, std::memory_order_release);
  atNanos_.store(position.atNanos, std::memory_order_release);
  sequence_.fetch_add(1, std::memory_order_release);
}

void AudioOutput::callback(void* self, Uint8* stream, int length) {
  const auto frames = static_cast<std::int64_t>(static_cast<std::size_t>(length) / sizeof(float));
  static_cast<AudioOutput*>(self)->fill(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::restartAt(Unit unit, std::span<const SoundEvent> prelude) {
  SquareWaveSynth synth = synthTakingOver(sampleRate_, unit, prelude);
  const std::int64_t target = synth.renderedSamples();
  SDL_LockAudioDevice(device_);
  // Changes of an earlier run that the callback has not taken are void.
  while (changes_.pop()) {
  }
  synth_ = std::move(synth);
  completeBefore_.store(unit + 1, std::memory_order_release);
  publish(AudioPosition{target, target, monotonicNanos()});
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::fill(float* out, std::int64_t frames) {
  const std::int64_t now = monotonicNanos();
  if (paused_.load(std::memory_order_relaxed)) {
    std::fill(out, out + frames, 0.0F);
    const std::int64_t rendered = synth_.renderedSamples();
    publish(AudioPosition{rendered, rendered, now});
    return;
  }
  // Read how far the changes are complete before taking them, so none of that span is missed.
  const Unit complete = completeBefore_.load(std::memory_order_acquire);
  while (const std::optional<SoundEvent> change = changes_.pop()) synth_.apply(*change);
  const std::int64_t rendered = synth_.renderedSamples();
  const std::int64_t limit =
      firstSampleOfUnit(complete, synth_.sampleRate()) - SquareWaveSynth::kLookaheadSamples;
  // A whole buffer or none: when the show is not far enough ahead (as when it has just
  // started) the device plays silence and the sound waits, instead of breaking off mid-buffer.
  const std::int64_t ready = limit - rendered >= frames ? frames : 0;
  synth_.render(std::span<float>(out, static_cast<std::size_t>(ready)));
  std::fill(out + ready, out + frames, 0.0F);
  const float gain = gain_.load(std::memory_order_relaxed);
  if (gain != 1.0F) {
    for (float& sample : std::span<float>(out, static_cast<std::size_t>(ready))) sample *= gain;
  }
  publish(AudioPosition{rendered, rendered + ready, now});
}

}  // namespace turfo
