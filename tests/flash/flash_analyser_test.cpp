// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/flash_analyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/flash/pictures.h"

namespace turfo::test {
namespace {

// The most transitions of each kind any window made in any second of `frames` frames, from
// the second second on: the change from the black screen to the first picture is not the
// sequence's.
FlashCounts worstOver(const Sequence& sequence, std::int64_t frames) {
  FlashAnalyser analyser(kSide, kSide, kFps);
  FlashCounts worst;
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    // Time moves first, so that the new picture's transitions are dated to this frame.
    analyser.advanceTo(frame);
    analyser.show(sequence(frame));
    if (frame < kFps) continue;
    // Each kind keeps its own maximum, so the two may come from different seconds.
    worst.general = std::max(worst.general, analyser.worst().general);
    worst.red = std::max(worst.red, analyser.worst().red);
  }
  return worst;
}

struct Case {
  std::string name;
  Sequence sequence;
  FlashCounts expected;  // in transitions: twice the flashes
};

// Runs each sequence for four seconds and demands exact counts, so a missed transition fails as
// surely as one counted twice.
TEST(FlashAnalyser, CountsTheFlashesOfKnownSequences) {
  const Rgb grey{225, 225, 225};      // relative luminance 0.753
  const Rgb paleGrey{235, 235, 235};  // 0.831
  // A cycle gives two transitions: 4 Hz makes 8 in a second and 10 Hz makes 20. Red and general
  // flashes are counted apart, so each case fixes both numbers.
  const Case cases[] = {
      {"3 Hz black/white: three flashes, the most allowed",
       [](std::int64_t f) { return alternation(3, kBlack, kWhite, f); },
       {6, 0}},
      {"4 Hz black/white: four flashes",
       [](std::int64_t f) { return alternation(4, kBlack, kWhite, f); },
       {8, 0}},
      {"4 Hz red/blue of one luminance: red flashes only",
       [](std::int64_t f) { return alternation(4, kRed, kBlueAsBrightAsRed, f); },
       {0, 8}},
      {"10 Hz over 3 pixels of a 16-pixel window: too small to count",
       [](std::int64_t f) { return alternation(10, kBlack, kWhite, f, 3); },
       {0, 0}},
      {"10 Hz over a quarter of a window: counts",
       [](std::int64_t f) { return alternation(10, kBlack, kWhite, f, 4); },
       {20, 0}},
      {"both states brighter than 0.8: no flash",
       [paleGrey](std::int64_t f) { return alternation(10, paleGrey, kWhite, f); },
       {0, 0}},
      {"a change of 0.08 in luminance: no flash",
       [grey, paleGrey](std::int64_t f) { return alternation(10, grey, paleGrey, f); },
       {0, 0}},
      {"black up to white and down in 20 small steps a second: two transitions",
       [](std::int64_t f) {
         // f = 0 gives 0, f = 30 gives 255 and f = 45 gives 255 - 127 = 128. Steps of 8 or 9 in
         // the same direction add up to one transition, so a second holds one rise and one fall.
         const auto step = static_cast<std::uint8_t>(255 - std::abs(f % 60 - 30) * 255 / 30);
         return picture(Rgb{step, step, step});
       },
       {2, 0}},
  };
  for (const Case& c : cases) {
    const FlashCounts worst = worstOver(c.sequence, 4 * kFps);
    EXPECT_EQ(worst.general, c.expected.general) << c.name;
    EXPECT_EQ(worst.red, c.expected.red) << c.name;
  }
}

TEST(FlashAnalyser, ForgetsTransitionsAfterASecondAndJudgesOtherSizesOnItsGrid) {
  FlashAnalyser analyser(kSide, kSide, kFps);
  // A picture twice as tall, as the text screen is: white over the whole grid.
  RgbImage tall{kSide, 2 * kSide, std::vector<std::uint8_t>(kSide * kSide * 6, 255)};
  analyser.show(tall);
  EXPECT_EQ(analyser.worst().general, 1);
  // The white picture came at frame 0, so frame 59 is the last whose one-second window still holds
  // it; at frame 60 it is dropped.
  analyser.advanceTo(kFps - 1);
  EXPECT_EQ(analyser.worst().general, 1);
  analyser.advanceTo(kFps);
  EXPECT_EQ(analyser.worst().general, 0);
}

TEST(FlashAnalyser, RefusesOnlyAPictureThatGoesOverTheLimit) {
  FlashAnalyser analyser(kSide, kSide, kFps);
  // Starting from black, white at frame 0 is the first transition and black at frame 5 the sixth,
  // all within one second.
  for (int frame = 0; frame < 6; ++frame) {
    analyser.advanceTo(frame);
    ASSERT_TRUE(analyser.showUnlessOver(picture(frame % 2 == 0 ? kWhite : kBlack), 6));
  }
  analyser.advanceTo(6);
  // White again would be the seventh transition in the window, so the analyser must keep black as
  // its shown picture; the next two calls depend on that.
  EXPECT_FALSE(analyser.showUnlessOver(picture(kWhite), 6));
  EXPECT_EQ(analyser.worst().general, 6) << "a refused picture leaves no trace";
  EXPECT_TRUE(analyser.showUnlessOver(picture(kBlack), 6)) << "the picture shown already";
  EXPECT_TRUE(analyser.showUnlessOver(picture(kBlack, kWhite, 3), 6)) << "too small an area";
}

}  // namespace
}  // namespace turfo::test
