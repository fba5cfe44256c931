// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/png/png_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/png/frame_scaling.h"
#include "tests/headless/opened_file.h"
#include "tests/headless/png_reader.h"

namespace turfo {
namespace {

using testing::readPng;

// A picture whose every pixel has its own colour, so that misplaced pixels show.
RgbImage numbered(int width, int height) {
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red follows x and green follows y, each modulo 256, so a shift or a swap of the axes
      // changes the colours.
      image.rgb.push_back(static_cast<std::uint8_t>(x));
      image.rgb.push_back(static_cast<std::uint8_t>(y));
      image.rgb.push_back(static_cast<std::uint8_t>((x + y) & 0xFF));
    }
  }
  return image;
}

std::uint32_t pixelOf(const RgbImage& image, int x, int y) {
  // Three bytes a pixel with no row padding; the result is 0xRRGGBB.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(x)) *
                         3;
  return static_cast<std::uint32_t>(image.rgb[at]) << 16 |
         static_cast<std::uint32_t>(image.rgb[at + 1]) << 8 | image.rgb[at + 2];
}

// Gives the tests a directory named by the process id, so that parallel runs do not write over
// each other; it is made before each test and removed after it.
class PngFile : public ::testing::Test {
 protected:
  std::filesystem::path directory_ =
      std::filesystem::temp_directory_path() / ("turfo-png-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(directory_); }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  std::string path(const char* name) const { return (directory_ / name).string(); }
};

TEST(FrameScaling, FillsTheFrameWithWholePixelBlocks) {
  struct Case {
    int width, height, across, down;
  };
  // 1600 / 320 = 5 across and 1200 / 200 = 6 or 1200 / 400 = 3 down, so frame pixel (1599, 1199)
  // must come from (319, 199) or (319, 399).
  for (const Case& c : {Case{320, 200, 5, 6}, Case{320, 400, 5, 3}}) {
    const RgbImage image = numbered(c.width, c.height);
    const RgbImage frame = scaleToFrame(image, kFrameWidth, kFrameHeight);
    ASSERT_EQ(frame.width, 1600);
    ASSERT_EQ(frame.height, 1200);
    ASSERT_EQ(frame.rgb.size(), 1600U * 1200U * 3U);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        ASSERT_EQ(pixelOf(frame, x, y), pixelOf(image, x / c.across, y / c.down))
            << c.height << " rows, at " << x << "," << y;
      }
    }
  }
}

TEST(FrameScaling, RefusesUnevenScales) {
  // 1600 / 300 is no whole number, and an empty image has no size to divide by.
  EXPECT_THROW(frameScale(numbered(300, 200), 1600, 1200), std::invalid_argument);
  EXPECT_THROW(frameScale(RgbImage{}, 1600, 1200), std::invalid_argument);
}

TEST_F(PngFile, WritesTheFrameAndReadsBackEveryPixel) {
  const RgbImage image = numbered(320, 200);
  // The temporary OutputFile is destroyed at the end of this statement, before the file is read
  // back.
  writeViewPng(*testing::openedFile(path("frame.png")), image, PngScale::Frame);
  const auto read = readPng(path("frame.png"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 1600);
  EXPECT_EQ(read->height, 1200);
  EXPECT_FALSE(read->pixelsPerUnit);
  EXPECT_EQ(read->rgb, scaleToFrame(image, 1600, 1200).rgb);
}

TEST_F(PngFile, RawPixelsRecordTheirShape) {
  struct Case {
    int height;
    // A density, so the reverse of the pixel's size: 5 wide and 6 tall means 6 pixels across for 5
    // down over the same length, here 30.
    std::pair<png_uint_32, png_uint_32> pixelsPerUnit;  // across, down
  };
  // Graphics pixels are 5 wide and 6 tall, text-screen pixels 5 wide and 3 tall.
  for (const Case& c : {Case{200, {6, 5}}, Case{400, {3, 5}}}) {
    const RgbImage image = numbered(320, c.height);
    writeViewPng(*testing::openedFile(path("raw.png")), image, PngScale::Raw);
    const auto read = readPng(path("raw.png"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 320);
    EXPECT_EQ(read->height, c.height);
    EXPECT_EQ(read->rgb, image.rgb);
    EXPECT_EQ(read->pixelsPerUnit, c.pixelsPerUnit);
  }
}

TEST_F(PngFile, AFailedWriteIsReportedWithTheFilesNameAndReason) {
  try {
    // On Linux /dev/full opens normally and fails each write for lack of space, so the error
    // arises in writing and not in openedFile.
    writePng(*testing::openedFile("/dev/full"), numbered(4, 4));
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("/dev/full: No space left"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace turfo
