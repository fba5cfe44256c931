// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/video/ffmpeg_handles.h"

namespace turfo {

// Encodes a video's sound on a thread of its own, so that the thread that makes the picture
// only hands over samples and collects the finished packets, which it writes itself.
class SoundEncoderThread {
 public:
  // `codec` is an opened audio encoder of mono float or 16-bit samples; `name` names the file
  // in messages.
  SoundEncoderThread(AVCodecContext& codec, std::string name);
  ~SoundEncoderThread();
  SoundEncoderThread(const SoundEncoderThread&) = delete;
  SoundEncoderThread& operator=(const SoundEncoderThread&) = delete;

  // Queues the next samples; waits while eight seconds of them are still queued.
  void add(std::span<const float> samples);
  // The packets finished so far, in order. Throws std::runtime_error when encoding failed.
  std::vector<FfmpegPacket> takeFinished();
  // Encodes the rest, flushes the encoder and returns the last packets.
  std::vector<FfmpegPacket> finish();

 private:
  void run();
  void encodeFrame(std::span<const float> samples);
  void collect(const AVFrame* frame);

  AVCodecContext& codec_;
  std::string name_;
  FfmpegFrame frame_;
  std::int64_t samplesEncoded_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<float> queued_;  // guarded by mutex_, as are the three below
  std::vector<FfmpegPacket> finished_;
  std::string failure_;
  bool ending_ = false;
  std::thread worker_;
};

}  // namespace turfo
