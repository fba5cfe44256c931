// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/headless/video/ffmpeg_handles.h"

namespace turfo {

// Encodes a video's pictures on a thread of its own, in the order they come, so that the
// thread that plays the show makes the next picture while the encoder works on this one.
class PictureEncoderThread {
 public:
  // `encode` sends one picture to the encoder and writes what is ready; it runs on the
  // thread, which alone writes the file until finish(), and reports a failure by throwing.
  explicit PictureEncoderThread(std::function<void(const AVFrame&)> encode);
  // Drops the pictures not yet encoded: the video is abandoned.
  ~PictureEncoderThread();
  PictureEncoderThread(const PictureEncoderThread&) = delete;
  PictureEncoderThread& operator=(const PictureEncoderThread&) = delete;

  // Queues `picture`, waiting while the one before is still queued. Throws std::runtime_error
  // when encoding has failed.
  void add(FfmpegFrame picture);
  // Encodes every queued picture and ends the thread. Throws as add().
  void finish();

 private:
  void run();
  void stop();

  std::function<void(const AVFrame&)> encode_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // One picture waits while the encoder works on another: each held picture is a whole
  // frame of memory, and one is enough for the two threads to overlap.
  std::optional<FfmpegFrame> queued_;  // guarded by mutex_, as are the two below
  std::string failure_;
  bool ending_ = false;
  std::thread worker_;
};

}  // namespace turfo
