// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/frame_geometry.h"

#include <gtest/gtest.h>

namespace turfo {
namespace {

struct LetterboxCase {
  PixelSize output;
  PixelRect frame;
};

TEST(Letterbox, CentresTheLargestFourToThreeFrame) {
  const LetterboxCase cases[] = {
      {{960, 720}, {0, 0, 960, 720}},        // exactly 4:3
      {{1920, 1080}, {240, 0, 1440, 1080}},  // bars left and right
      {{800, 1000}, {0, 200, 800, 600}},     // bars above and below
      {{3840, 2160}, {480, 0, 2880, 2160}},  // a HiDPI full screen
      {{1366, 768}, {171, 0, 1024, 768}},    // odd bar widths
      {{1, 1}, {0, 0, 1, 0}},                // degenerate, never negative
  };
  for (const LetterboxCase& c : cases) {
    EXPECT_EQ(letterbox(c.output), c.frame) << c.output.width << "x" << c.output.height;
  }
}

TEST(Letterbox, KeepsEveryPixelOneAndAFifthTimesAsTallAsWide) {
  for (const PixelSize output :
       {PixelSize{640, 480}, PixelSize{1280, 1024}, PixelSize{2560, 1440}}) {
    const PixelRect frame = letterbox(output);
    EXPECT_EQ(frame.width * 3, frame.height * 4);
    EXPECT_DOUBLE_EQ((frame.height / 200.0) / (frame.width / 320.0), 1.2);
  }
}

struct PrescaleCase {
  PixelSize image;
  PixelSize frame;
  PixelSize maximum;
  PixelSize factors;
};

TEST(Prescale, TakesTheSmallestWholeFactorsThatCoverTheFrame) {
  const PrescaleCase cases[] = {
      {{320, 200}, {960, 720}, {0, 0}, {3, 4}},    // 960 x 800, shrunk to 960 x 720
      {{320, 200}, {1440, 1080}, {0, 0}, {5, 6}},  // 1600 x 1200
      {{320, 200}, {320, 240}, {0, 0}, {1, 2}},
      {{320, 200}, {200, 150}, {0, 0}, {1, 1}},    // a window smaller than the picture
      {{320, 400}, {1440, 1080}, {0, 0}, {5, 3}},  // Text40 through the 8 x 16 font
      {{320, 200}, {2880, 2160}, {8192, 8192}, {9, 11}},
      {{320, 200}, {2880, 2160}, {2048, 2048}, {6, 10}},  // held to the largest texture
  };
  for (const PrescaleCase& c : cases) {
    const PixelSize factors =
        prescaleFactors(c.image, PixelRect{0, 0, c.frame.width, c.frame.height}, c.maximum);
    EXPECT_EQ(factors, c.factors) << c.frame.width << "x" << c.frame.height;
    if (c.maximum.width == 0) {
      // Covering means the last step shrinks, by less than one repeated pixel.
      EXPECT_GE(c.image.width * factors.width, c.frame.width);
      EXPECT_LT(c.image.width * (factors.width - 1), std::max(c.frame.width, c.image.width));
    }
  }
}

TEST(InitialWindow, IsTheLargestMultipleOf320By240WithinEightyPercent) {
  EXPECT_EQ(initialWindowSize({1920, 1050}), (PixelSize{960, 720}));
  EXPECT_EQ(initialWindowSize({1280, 1024}), (PixelSize{960, 720}));
  EXPECT_EQ(initialWindowSize({2560, 1400}), (PixelSize{1280, 960}));
  EXPECT_EQ(initialWindowSize({3840, 2100}), (PixelSize{2240, 1680}));
  EXPECT_EQ(initialWindowSize({640, 480}), (PixelSize{320, 240}));
  EXPECT_EQ(initialWindowSize({300, 200}), (PixelSize{320, 240}));  // never below one
}

}  // namespace
}  // namespace turfo
