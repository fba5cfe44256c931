// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video/frame_planes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "platform/png/frame_scaling.h"

namespace turfo {
namespace {

// A view of random standard colours in runs of random length, so that every pair of colours
// meets at every column phase of the enlargement.
RgbImage randomView(int width, int height, unsigned seed) {
  // The sequence of mt19937 is fixed by its seed, so a failure repeats with the same view.
  std::mt19937 random(seed);
  RgbImage view{width, height, {}};
  std::uint32_t colour = 0;
  for (int i = 0; i < width * height; ++i) {
    // About one pixel in three draws a colour, so runs vary in length; the pixels before the first
    // draw are black.
    if (random() % 3 == 0) colour = kStandardColours[random() % kStandardColours.size()];
    // The colour is 0xRRGGBB, and these shifts append red, green and blue in that order.
    for (const int shift : {16, 8, 0})
      view.rgb.push_back(static_cast<std::uint8_t>(colour >> shift));
  }
  return view;
}

// pointers lead into the buffers of data, as the plane arguments of the conversions need. Moving a
// Planes keeps them right, but a copy would still point into the buffers of the original.
struct Planes {
  std::vector<std::vector<std::uint8_t>> data;
  std::vector<int> strides;
  std::uint8_t* pointers[3] = {};
};

Planes planesFor(int width, int height, PlaneLayout layout) {
  Planes planes;
  if (layout == PlaneLayout::Bgr0) {
    planes.strides = {width * 4, 0, 0};
    planes.data = {std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  } else {
    // Chroma is halved both ways: at 1600 x 1200 the luma plane has 1,920,000 bytes and each
    // chroma plane 800 x 600 = 480,000.
    planes.strides = {width, width / 2, width / 2};
    planes.data = {std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height),
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height / 4),
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height / 4)};
  }
  for (std::size_t p = 0; p < planes.data.size(); ++p) planes.pointers[p] = planes.data[p].data();
  return planes;
}

// What the encoder was given before: the enlarged RGB frame converted by swscale.
Planes swscaleConversion(const RgbImage& view, int width, int height) {
  const RgbImage frame = scaleToFrame(view, width, height);
  std::vector<std::uint8_t> padded(frame.rgb);
  padded.resize(padded.size() + 64);  // swscale reads a little past the end
  // Both sizes are equal, so swscale changes only the pixel format and the enlargement stays that
  // of scaleToFrame.
  SwsContext* scaler =
      sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                     SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  Planes planes = planesFor(width, height, PlaneLayout::Yuv420);
  const std::uint8_t* source[] = {padded.data()};
  const int sourceStride[] = {width * 3};
  sws_scale(scaler, source, sourceStride, 0, height, planes.pointers, planes.strides.data());
  sws_freeContext(scaler);
  return planes;
}

TEST(FramePlanes, DirectYuvHasExactlyTheColoursOfSwscale) {
  // The graphics screen (5 x 6 blocks) and the text screen (5 x 3 blocks, whose rows split
  // chroma pairs).
  for (const int viewHeight : {200, 400}) {
    // The height is also the seed. With blocks three rows tall, frame rows 2 and 3 share a chroma
    // row but come from view rows 0 and 1.
    const RgbImage view = randomView(320, viewHeight, static_cast<unsigned>(viewHeight));
    Planes direct = planesFor(kFrameWidth, kFrameHeight, PlaneLayout::Yuv420);
    fillPlanes(view, kFrameWidth, kFrameHeight, PlaneLayout::Yuv420, direct.pointers,
               direct.strides.data());
    const Planes expected = swscaleConversion(view, kFrameWidth, kFrameHeight);
    for (std::size_t p = 0; p < 3; ++p) {
      EXPECT_EQ(direct.data[p], expected.data[p])
          << "plane " << p << ", view height " << viewHeight;
    }
  }
}

TEST(FramePlanes, Bgr0HoldsTheEnlargedPixelsExactly) {
  const RgbImage view = randomView(320, 200, 7);
  Planes planes = planesFor(kFrameWidth, kFrameHeight, PlaneLayout::Bgr0);
  fillPlanes(view, kFrameWidth, kFrameHeight, PlaneLayout::Bgr0, planes.pointers,
             planes.strides.data());
  const RgbImage frame = scaleToFrame(view, kFrameWidth, kFrameHeight);
  for (std::size_t pixel = 0; pixel < frame.rgb.size() / 3; ++pixel) {
    // pixel * 4 finds the pixel because planesFor gives a stride of exactly width * 4, with no
    // padding between rows. The bytes are blue, green, red; the fourth is not compared.
    const std::uint8_t* bgr0 = &planes.data[0][pixel * 4];
    ASSERT_EQ(bgr0[2], frame.rgb[pixel * 3]) << pixel;
    ASSERT_EQ(bgr0[1], frame.rgb[pixel * 3 + 1]) << pixel;
    ASSERT_EQ(bgr0[0], frame.rgb[pixel * 3 + 2]) << pixel;
  }
}

}  // namespace
}  // namespace turfo
