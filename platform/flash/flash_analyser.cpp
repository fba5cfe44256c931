// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/flash_analyser.h"

#include <algorithm>
#include <cmath>

namespace turfo {

namespace {

constexpr float kGeneralStep = 0.1F;
constexpr float kDarkerBelow = 0.8F;
constexpr float kRedStep = 20.0F;

// A luminance change of at least 0.1 counts when its darker end is below 0.8: 0.75 to 0.86 does,
// 0.82 to 0.95 does not.
template <typename Level>
bool generalTransition(const Level& from, const Level& to) {
  return std::fabs(to.value - from.value) >= kGeneralStep &&
         std::min(from.value, to.value) < kDarkerBelow;
}

// The step must exceed 20, so exactly 20 does not count; one saturated red end is enough.
template <typename Level>
bool redTransition(const Level& from, const Level& to) {
  return std::fabs(to.value - from.value) > kRedStep && (from.saturatedRed || to.saturatedRed);
}

// Moves a pixel's swing to `now`; true when that completes a transition from the swing's far
// end, which becomes the next transition's starting point.
template <typename Swing, typename Level, typename Rule>
bool swingTo(Swing& swing, const Level& now, Rule isTransition) {
  // The change is measured from the swing's far end, not from the previous picture, so small steps
  // add up. After a fall to 0.2, the values 0.25 and 0.29 do nothing, and 0.31 completes a rise.
  // Both ends then restart at 0.31.
  if (swing.direction >= 0 && now.value < swing.high.value && isTransition(swing.high, now)) {
    swing = Swing{now, now, -1};
    return true;
  }
  if (swing.direction <= 0 && now.value > swing.low.value && isTransition(swing.low, now)) {
    swing = Swing{now, now, +1};
    return true;
  }
  if (now.value < swing.low.value) swing.low = now;
  // Going on in the same direction only extends the end: after that rise, 0.35 moves the high to
  // 0.35, and a fall to 0.24 is measured from there. A long ramp therefore counts once.
  if (now.value > swing.high.value) swing.high = now;
  return false;
}

// `picture` on a grid of `width` x `height`, sampled when its size differs.
const std::uint8_t* onGrid(const RgbImage& picture, int width, int height,
                           std::vector<std::uint8_t>& sampled) {
  // The picture's own bytes are returned without a copy, so the result is valid only as long as
  // both the picture and `sampled` stay unchanged.
  if (picture.width == width && picture.height == height) return picture.rgb.data();
  sampled.assign(static_cast<std::size_t>(width) * height * 3, 0);
  if (picture.width <= 0 || picture.height <= 0) return sampled.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The nearest source pixel, rounded down so that it stays inside the picture: from 640
      // columns to 320, column 5 reads column 10.
      const std::size_t from =
          (static_cast<std::size_t>(y * picture.height / height) * picture.width +
           static_cast<std::size_t>(x * picture.width / width)) *
          3;
      std::copy_n(picture.rgb.data() + from, 3,
                  &sampled[(static_cast<std::size_t>(y) * width + x) * 3]);
    }
  }
  return sampled.data();
}

}  // namespace

// Keeps pixelsWithCount[c] equal to the number of pixels whose count is c: a pixel going from 2 to
// 3 leaves one group and joins the next. A delta of -1 must undo an earlier +1, as the unsigned
// count would wrap below zero.
void FlashAnalyser::Tally::add(std::uint32_t pixel, int delta) {
  std::uint16_t& count = perPixel[pixel];
  --pixelsWithCount[count];
  count = static_cast<std::uint16_t>(count + delta);
  if (count >= pixelsWithCount.size()) pixelsWithCount.resize(count + 1U, 0);
  ++pixelsWithCount[count];
}

int FlashAnalyser::Tally::pixelsWithAtLeast(int count) const {
  int pixels = 0;
  for (std::size_t c = static_cast<std::size_t>(count); c < pixelsWithCount.size(); ++c) {
    pixels += pixelsWithCount[c];
  }
  return pixels;
}

// A window is a third of the grid each way, and its quarter is rounded up: a 10 x 10 grid has 3 x
// 3 windows, where (9 + 3) / 4 = 3 pixels are enough. areaSums_ has one row and one column more
// than the grid; those at the top and left stay zero.
FlashAnalyser::FlashAnalyser(int width, int height, std::int64_t ticksPerSecond)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      windowWidth_(std::max(1, width_ / 3)),
      windowHeight_(std::max(1, height_ / 3)),
      quarterOfWindow_((windowWidth_ * windowHeight_ + 3) / 4),
      ticksPerSecond_(std::max<std::int64_t>(1, ticksPerSecond)),
      pixels_(static_cast<std::size_t>(width_) * height_),
      shown_(pixels_.size() * 3, 0),
      areaSums_(static_cast<std::size_t>(width_ + 1) * (height_ + 1)) {
  for (Tally* tally : {&general_, &red_}) {
    tally->perPixel.assign(pixels_.size(), 0);
    tally->pixelsWithCount.assign(1, static_cast<int>(pixels_.size()));
  }
}

void FlashAnalyser::advanceTo(std::int64_t tick) {
  now_ = std::max(now_, tick);
  // Moments are stored in order of time because now_ never goes back, so only the front can be
  // due. One exactly a second old leaves: at 1000 ticks a second, tick 500 is dropped at 1500.
  while (!recent_.empty() && recent_.front().tick <= now_ - ticksPerSecond_) {
    for (const std::uint32_t pixel : recent_.front().general) general_.add(pixel, -1);
    for (const std::uint32_t pixel : recent_.front().red) red_.add(pixel, -1);
    recent_.pop_front();
    worstKnown_ = false;
  }
}

// The changes are counted first and then tested, so the windows are judged as if the picture were
// shown. A limit of 3 refuses a picture that brings a window to 4; a negative limit shows
// everything. advanceTo() must have set the time before.
bool FlashAnalyser::showUnlessOver(const RgbImage& picture, int limit) {
  stageChanges(picture);
  applyStaged(+1);
  const auto transitions = [this](bool Change::*kind) {
    return std::any_of(staged_.begin(), staged_.end(),
                       [kind](const Change& change) { return change.*kind; });
  };
  // Only the kinds this picture adds to can newly go over.
  const bool over =
      limit >= 0 && ((transitions(&Change::general) && anyWindowReaches(general_, limit + 1)) ||
                     (transitions(&Change::red) && anyWindowReaches(red_, limit + 1)));
  if (over) {
    // Taking the counts back is enough, since the pixel states and colours have not been touched
    // yet.
    applyStaged(-1);
    return false;
  }
  // Remembers which pixels were counted, so that advanceTo() can subtract exactly those once they
  // are a second old.
  Moment moment{now_, {}, {}};
  for (const Change& change : staged_) {
    pixels_[change.pixel] = change.state;
    std::copy_n(change.colour.data(), 3, &shown_[change.pixel * 3U]);
    if (change.general) moment.general.push_back(change.pixel);
    if (change.red) moment.red.push_back(change.pixel);
  }
  if (!moment.general.empty() || !moment.red.empty()) {
    recent_.push_back(std::move(moment));
    worstKnown_ = false;
  }
  return true;
}

void FlashAnalyser::stageChanges(const RgbImage& picture) {
  staged_.clear();
  const std::uint8_t* rgb = onGrid(picture, width_, height_, sampled_);
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
  for (int y = 0; y < height_; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * rowBytes;
    // Skipping equal rows and pixels is sound because a colour already shown cannot move a swing.
    if (std::equal(rgb + rowStart, rgb + rowStart + rowBytes, shown_.begin() + rowStart)) continue;
    for (int x = 0; x < width_; ++x) {
      const std::uint8_t* colour = rgb + rowStart + static_cast<std::size_t>(x) * 3;
      if (std::equal(colour, colour + 3, shown_.begin() + rowStart + x * 3)) continue;
      const auto pixel = static_cast<std::uint32_t>(y * width_ + x);
      const Light light = lightOf(colour[0], colour[1], colour[2]);
      // The change holds a copy of the pixel's state, and swingTo() advances that copy; pixels_
      // takes it over only if the picture is accepted.
      Change change{pixel, {colour[0], colour[1], colour[2]}, pixels_[pixel], false, false};
      change.general = swingTo(change.state.general, Level{light.luminance, light.saturatedRed},
                               generalTransition<Level>);
      change.red =
          swingTo(change.state.red, Level{light.redness, light.saturatedRed}, redTransition<Level>);
      staged_.push_back(change);
    }
  }
}

void FlashAnalyser::applyStaged(int delta) {
  for (const Change& change : staged_) {
    if (change.general) general_.add(change.pixel, delta);
    if (change.red) red_.add(change.pixel, delta);
  }
}

// Whether at least a quarter of some window's pixels made `count` transitions or more.
bool FlashAnalyser::anyWindowReaches(const Tally& tally, int count) {
  if (count <= 0) return true;
  // Too few pixels in the whole grid means too few in every window, which spares building the
  // sums.
  if (tally.pixelsWithAtLeast(count) < quarterOfWindow_) return false;
  const std::size_t stride = static_cast<std::size_t>(width_) + 1;
  for (int y = 0; y < height_; ++y) {
    std::uint32_t row = 0;
    for (int x = 0; x < width_; ++x) {
      row += tally.perPixel[static_cast<std::size_t>(y) * width_ + x] >= count ? 1U : 0U;
      // Each entry counts the matching pixels above and to the left of it, so any window can be
      // counted from four entries.
      areaSums_[(y + 1) * stride + x + 1] = areaSums_[y * stride + x + 1] + row;
    }
  }
  for (int y = 0; y + windowHeight_ <= height_; ++y) {
    const std::uint32_t* top = &areaSums_[y * stride];
    const std::uint32_t* bottom = &areaSums_[(y + windowHeight_) * stride];
    for (int x = 0; x + windowWidth_ <= width_; ++x) {
      // With corners 12, 5, 8 and 4 this is 12 - 5 - 8 + 4 = 3. The unsigned value may wrap on the
      // way, but the last addition brings it back.
      const std::uint32_t inside =
          bottom[x + windowWidth_] - bottom[x] - top[x + windowWidth_] + top[x];
      if (static_cast<int>(inside) >= quarterOfWindow_) return true;
    }
  }
  return false;
}

// The most transitions a window made: found by halving, as a window that made n made n - 1.
int FlashAnalyser::worstOf(const Tally& tally) {
  int low = 0;
  int high = static_cast<int>(tally.pixelsWithCount.size()) - 1;
  while (high > 0 && tally.pixelsWithCount[static_cast<std::size_t>(high)] == 0) --high;
  while (low < high) {
    // Rounded up so that the range always shrinks: with low 2 and high 3, rounding down would test
    // 2 again without end.
    const int middle = (low + high + 1) / 2;
    if (anyWindowReaches(tally, middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

FlashCounts FlashAnalyser::worst() {
  // Searching scans the grid several times, so the result is kept until a transition is added or
  // ages out.
  if (!worstKnown_) {
    worst_ = FlashCounts{worstOf(general_), worstOf(red_)};
    worstKnown_ = true;
  }
  return worst_;
}

}  // namespace turfo
