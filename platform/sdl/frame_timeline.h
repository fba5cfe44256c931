// SPDX-License-Identifier: GPL-2.0-or-later
// The pictures the show has made, by the unit from which each is seen.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "display/screen_image.h"
#include "support/time_units.h"

namespace turfo {

// What the viewer sees from `fromUnit` on, until a later frame takes over.
struct Frame {
  Unit fromUnit = 0;
  std::uint64_t serial = 0;
  RgbImage image;
};

// The frames the show has drawn but the viewer may not have seen yet: the show thread adds
// them as it runs ahead, the presenter takes the one for the unit that is audible.
class FrameTimeline {
 public:
  void add(Unit fromUnit, RgbImage image);

  // The latest frame from `unit` or before; frames it replaces are dropped. Null when none
  // holds yet.
  std::shared_ptr<const Frame> frameAt(Unit unit);
  // The unit from which the next frame after `unit` holds, if one is waiting.
  std::optional<Unit> nextChangeAfter(Unit unit) const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::shared_ptr<const Frame>> frames_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace turfo
