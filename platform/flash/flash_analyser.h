// SPDX-License-Identifier: GPL-2.0-or-later
// Counting the flashes of the pictures a viewer is shown, as the photosensitivity guidelines
// count them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "display/screen_image.h"
#include "platform/flash/light.h"

namespace turfo {

// Transitions (half flashes: a flash is a pair of opposing transitions) in one second.
struct FlashCounts {
  int general = 0;
  int red = 0;
};

// At most three flashes a second of either kind is safe.
inline constexpr int kSafeTransitionsPerSecond = 6;

// Follows the pictures shown one after another on a clock of `ticksPerSecond` and counts, in
// every window of a third of the picture's width by a third of its height, the transitions
// over the last second: a general transition is a change of relative luminance of at least
// 0.1 between a brighter state and one darker than 0.8; a red transition is a change of
// redness of more than 20 to or from a saturated red. Each pixel's changes count from one
// turning point to the next, so a fade in small steps is one transition. A window has made n
// transitions when at least a quarter of its pixels made n or more. Before the first picture
// the screen is black.
class FlashAnalyser {
 public:
  // Pictures are judged on a grid of `width` x `height`; a picture of another size is sampled
  // onto it (the 40-column text screen is twice as tall as the graphics one).
  FlashAnalyser(int width, int height, std::int64_t ticksPerSecond);

  // Time moves on to `tick` (never back): transitions a second or more before it stop
  // counting.
  void advanceTo(std::int64_t tick);

  // Shows `picture` from now on.
  void show(const RgbImage& picture) { showUnlessOver(picture, -1); }

  // Shows `picture` unless that would take a window over `limit` transitions of either kind in
  // the second ending now (a negative limit: none); returns whether it was shown.
  bool showUnlessOver(const RgbImage& picture, int limit);

  // The most transitions of each kind that any window made in the second ending now.
  FlashCounts worst();

  // The ticks of the first and of the last transition counted in the second ending now (both
  // now when there is none).
  std::int64_t firstCountedTick() const { return recent_.empty() ? now_ : recent_.front().tick; }
  std::int64_t lastCountedTick() const { return recent_.empty() ? now_ : recent_.back().tick; }

  std::int64_t ticksPerSecond() const { return ticksPerSecond_; }

 private:
  // One end of a pixel's swing: a measure and whether the colour was a saturated red.
  struct Level {
    float value = 0;
    bool saturatedRed = false;
  };
  // A pixel's lowest and highest level since its last counted transition, and that
  // transition's direction (+1 up, -1 down, 0 before the first).
  struct Swing {
    Level low;
    Level high;
    int direction = 0;
  };
  struct PixelState {
    Swing general;
    Swing red;
  };
  struct Change {
    std::uint32_t pixel;
    std::array<std::uint8_t, 3> colour;
    PixelState state;
    bool general;
    bool red;
  };
  // The pixels that made a transition of each kind at one tick.
  struct Moment {
    std::int64_t tick;
    std::vector<std::uint32_t> general;
    std::vector<std::uint32_t> red;
  };
  // Per pixel, its transitions in the last second, with how many pixels have each count.
  struct Tally {
    std::vector<std::uint16_t> perPixel;
    std::vector<int> pixelsWithCount;
    void add(std::uint32_t pixel, int delta);
    int pixelsWithAtLeast(int count) const;
  };

  void stageChanges(const RgbImage& picture);
  void applyStaged(int delta);
  bool anyWindowReaches(const Tally& tally, int count);
  int worstOf(const Tally& tally);

  int width_;
  int height_;
  int windowWidth_;
  int windowHeight_;
  int quarterOfWindow_;
  std::int64_t ticksPerSecond_;
  std::int64_t now_ = 0;
  std::vector<PixelState> pixels_;
  std::vector<std::uint8_t> shown_;    // the picture shown, on the grid
  std::vector<std::uint8_t> sampled_;  // a picture of another size, on the grid
  std::vector<Change> staged_;
  std::deque<Moment> recent_;
  Tally general_;
  Tally red_;
  std::vector<std::uint32_t> areaSums_;
  bool worstKnown_ = true;
  FlashCounts worst_;
};

}  // namespace turfo
