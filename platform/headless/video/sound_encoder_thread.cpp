// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video/sound_encoder_thread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include "platform/headless/wav_writer.h"

namespace turfo {

namespace {

// The show runs through a stretch without a change of picture in a moment, and its sound then
// comes much faster than the sound encoder takes it. Up to this much waits for the encoder, so
// that the show goes on to its next picture instead of waiting for the sound; it stays within
// the ten seconds that the muxer holds one stream's packets for the other's, so the file stays
// interleaved by time. Eight seconds of samples are 1.5 MB.
constexpr std::size_t kMostQueuedSeconds = 8;

std::string describe(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

}  // namespace

SoundEncoderThread::SoundEncoderThread(AVCodecContext& codec, std::string name)
    : codec_(codec), name_(std::move(name)), frame_(av_frame_alloc()) {
  if (!frame_) throw std::runtime_error("out of memory for the sound of " + name_);
  frame_->format = codec.sample_fmt;
  frame_->sample_rate = codec.sample_rate;
  frame_->nb_samples = codec.frame_size;
  if (av_channel_layout_copy(&frame_->ch_layout, &codec.ch_layout) < 0 ||
      av_frame_get_buffer(frame_.get(), 0) < 0) {
    throw std::runtime_error("out of memory for the sound of " + name_);
  }
  worker_ = std::thread([this] { run(); });
}

SoundEncoderThread::~SoundEncoderThread() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void SoundEncoderThread::add(std::span<const float> samples) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    return queued_.size() < static_cast<std::size_t>(codec_.sample_rate) * kMostQueuedSeconds ||
           !failure_.empty();
  });
  queued_.insert(queued_.end(), samples.begin(), samples.end());
  lock.unlock();
  changed_.notify_all();
}

std::vector<FfmpegPacket> SoundEncoderThread::takeFinished() {
  const std::lock_guard lock(mutex_);
  if (!failure_.empty()) throw std::runtime_error(failure_);
  return std::exchange(finished_, {});
}

std::vector<FfmpegPacket> SoundEncoderThread::finish() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  worker_.join();
  return takeFinished();
}

void SoundEncoderThread::run() {
  const auto frameSize = static_cast<std::size_t>(codec_.frame_size);
  std::vector<float> pending;
  try {
    for (bool last = false; !last;) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ending_ || !queued_.empty(); });
        pending.insert(pending.end(), queued_.begin(), queued_.end());
        queued_.clear();
        last = ending_;
      }
      changed_.notify_all();
      std::size_t done = 0;
      for (; pending.size() - done >= frameSize; done += frameSize) {
        encodeFrame(std::span(pending).subspan(done, frameSize));
      }
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
    }
    // Only the last frame may be short.
    if (!pending.empty()) encodeFrame(pending);
    collect(nullptr);
  } catch (const std::runtime_error& error) {
    const std::lock_guard lock(mutex_);
    failure_ = error.what();
  }
  changed_.notify_all();
}

void SoundEncoderThread::encodeFrame(std::span<const float> samples) {
  // A frame made writable gets a buffer of its current length: always the full one.
  frame_->nb_samples = codec_.frame_size;
  if (av_frame_make_writable(frame_.get()) < 0) {
    throw std::runtime_error("out of memory for the sound of " + name_);
  }
  frame_->nb_samples = static_cast<int>(samples.size());
  if (codec_.sample_fmt == AV_SAMPLE_FMT_S16) {
    std::ranges::transform(samples, reinterpret_cast<std::int16_t*>(frame_->data[0]), pcmSample);
  } else {
    std::ranges::copy(samples, reinterpret_cast<float*>(frame_->data[0]));
  }
  frame_->pts = samplesEncoded_;
  samplesEncoded_ += static_cast<std::int64_t>(samples.size());
  collect(frame_.get());
}

// Sends `frame` (nullptr: the end) and keeps every packet the encoder has ready.
void SoundEncoderThread::collect(const AVFrame* frame) {
  int result = avcodec_send_frame(&codec_, frame);
  while (result >= 0) {
    FfmpegPacket packet(av_packet_alloc());
    if (!packet) throw std::runtime_error("out of memory for the sound of " + name_);
    result = avcodec_receive_packet(&codec_, packet.get());
    if (result < 0) break;
    const std::lock_guard lock(mutex_);
    finished_.push_back(std::move(packet));
  }
  if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
    throw std::runtime_error("cannot encode the sound of " + name_ + ": " + describe(result));
  }
}

}  // namespace turfo
