// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/frame_timeline.h"

namespace turfo {

// Queues frames under a mutex, so that one thread can add while another looks them up. Frames must
// be added in order of their units, because both lookups walk the queue from the front. A frame
// handed out is shared, so it outlives its removal from the queue.
void FrameTimeline::add(Unit fromUnit, RgbImage image) {
  auto frame = std::make_shared<Frame>(Frame{fromUnit, 0, std::move(image)});
  const std::lock_guard lock(mutex_);
  frame->serial = nextSerial_++;
  frames_.push_back(std::move(frame));
}

std::shared_ptr<const Frame> FrameTimeline::frameAt(Unit unit) {
  const std::lock_guard lock(mutex_);
  while (frames_.size() >= 2 && frames_[1]->fromUnit <= unit) frames_.pop_front();
  if (frames_.empty() || frames_.front()->fromUnit > unit) return nullptr;
  return frames_.front();
}

std::optional<Unit> FrameTimeline::nextChangeAfter(Unit unit) const {
  const std::lock_guard lock(mutex_);
  for (const std::shared_ptr<const Frame>& frame : frames_) {
    if (frame->fromUnit > unit) return frame->fromUnit;
  }
  return std::nullopt;
}

}  // namespace turfo
