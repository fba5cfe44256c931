// SPDX-License-Identifier: GPL-2.0-or-later
// The pictures of a picture sequence or a video, frame by frame.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.h"
#include "display/screen_image.h"
#include "platform/headless/clip.h"
#include "platform/headless/frame_clock.h"
#include "platform/live/visible_screen.h"
#include "sound/scripted_host.h"

namespace turfo {

// Frames that show one picture: [first, end) on the frame clock.
struct FrameRun {
  const RgbImage& view;
  std::int64_t first = 0;
  std::int64_t end = 0;
  bool changed = false;  // the picture differs from the frame before `first` (or there is none)
};

// What takes the frames: a picture sequence, a video.
class FrameTarget {
 public:
  virtual ~FrameTarget() = default;
  virtual void show(const FrameRun& run) = 0;
};

// The one place the recorders' pictures come from. Frame k of the show's clock shows what the
// viewer sees at unit unitOfFrame(k): the display after all the drawing up to and including
// that unit. The first frame at or after the end unit shows the final picture and is the last.
// Of a clip, only the frames of its units are given, numbered from its first; one that ends
// before the show does ends with the frames of its last unit.
class ShowFrames final : public Recorder {
 public:
  ShowFrames(const Display& display, int fps, const Clip& clip = {});

  void add(FrameTarget& target) { targets_.push_back(&target); }

  void advanceTo(Unit unit) override;
  // The show ended at `endUnit`: gives the final frame if the clip holds it; returns the number
  // of frames given.
  std::int64_t finish(Unit endUnit);

  // The frame of the show's clock that the first frame given is.
  std::int64_t firstFrame() const { return first_; }

 private:
  // Gives the frames before `end` the display as it is now.
  void showUntil(std::int64_t end);

  const Display& display_;
  int fps_;
  Clip clip_;
  std::int64_t first_;  // on the show's clock, as the two below
  std::int64_t limit_;  // the frame after the clip's last, while the show goes on
  std::int64_t next_;   // the first frame not given yet
  std::vector<FrameTarget*> targets_;
  VisibleScreen visible_;  // what decides the picture, as last seen
  RgbImage view_;          // the picture last given
};

// The number of frames ShowFrames gives of `clip` in a show that ends at `endUnit`.
std::int64_t clipFrameCount(const Clip& clip, Unit endUnit, int fps);

}  // namespace turfo
