// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video/picture_encoder_thread.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace turfo {

// Hands pictures from the caller to one worker through a single slot, queued_, under mutex_, with
// changed_ signalling both ways. An exception from the encoder ends the worker and is kept as
// text, which add() or finish() rethrows on the caller's thread. The worker starts last, once the
// state it uses is built.
PictureEncoderThread::PictureEncoderThread(std::function<void(const AVFrame&)> encode)
    : encode_(std::move(encode)), worker_([this] { run(); }) {}

PictureEncoderThread::~PictureEncoderThread() {
  {
    const std::lock_guard lock(mutex_);
    // With the slot empty, run() returns as soon as it sees ending_; a picture already being
    // encoded is still completed.
    queued_.reset();
  }
  stop();
}

void PictureEncoderThread::add(FfmpegFrame picture) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !queued_ || !failure_.empty(); });
  // The worker has returned after a failure, so a picture queued now would never be taken.
  if (!failure_.empty()) throw std::runtime_error(failure_);
  queued_ = std::move(picture);
  lock.unlock();
  changed_.notify_all();
}

void PictureEncoderThread::finish() {
  stop();
  const std::lock_guard lock(mutex_);
  if (!failure_.empty()) throw std::runtime_error(failure_);
}

void PictureEncoderThread::stop() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  // The destructor calls this again after finish(), when the thread is already joined.
  if (worker_.joinable()) worker_.join();
}

void PictureEncoderThread::run() {
  for (;;) {
    FfmpegFrame picture;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return ending_ || queued_; });
      // Ending alone does not stop the loop: a picture still queued is encoded first.
      if (!queued_) return;
      picture = std::move(*queued_);
      queued_.reset();
    }
    // The slot is free before encoding starts, so add() can queue the next picture meanwhile.
    changed_.notify_all();
    try {
      encode_(*picture);
    } catch (const std::exception& error) {
      {
        const std::lock_guard lock(mutex_);
        failure_ = error.what();
        queued_.reset();
      }
      changed_.notify_all();
      return;
    }
  }
}

}  // namespace turfo
