// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/frame_planes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/png/frame_scaling.h"

namespace turfo {

namespace {

// swscale's fixed-point BT.601 limited-range coefficients (15 fractional bits) and its
// rounding, so that the direct conversion gives its colours exactly.
constexpr int kShift = 15;
// Each row holds the weights of red, green and blue for one component. The luma weights sum to
// 28141 of 32768, so white lands about 219 above black; the chroma weights sum to 0 and -1, which
// leaves greys at 128.
constexpr std::int64_t kYr = 8414, kYg = 16519, kYb = 3208;
constexpr std::int64_t kUr = -4857, kUg = -9535, kUb = 14392;
constexpr std::int64_t kVr = 14392, kVg = -12052, kVb = -2341;

struct Rgb {
  int r, g, b;
};

// The pixels lie row after row, three bytes each with no padding. Nothing checks the range, so x
// and y must be inside the view.
Rgb rgbAt(const RgbImage& view, int x, int y) {
  const std::uint8_t* p = &view.rgb[(static_cast<std::size_t>(y) * view.width + x) * 3];
  return {p[0], p[1], p[2]};
}

// Clamps before narrowing, as a plain cast would wrap 256 round to 0.
std::uint8_t clampToByte(std::int64_t value) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

std::uint8_t luma(Rgb c) {
  // The added 32 << 14 is the offset 16 in 15 fractional bits. The sum drops 9 bits, then 6 with
  // rounding: black gives 1024, then 1056 >> 6 = 16; white gives 15040, then 235.
  const std::int64_t sum =
      kYr * c.r + kYg * c.g + kYb * c.b + (32 << (kShift - 1)) + (1 << (kShift - 7));
  return clampToByte(((sum >> (kShift - 6)) + 32) >> 6);
}

// The chroma of two horizontally neighbouring pixels, from the sum of their components.
std::uint8_t chroma(Rgb a, Rgb b, std::int64_t kr, std::int64_t kg, std::int64_t kb) {
  // Two pixels are summed, not averaged, so the result has 16 fractional bits and the offset 128
  // appears as 256 << 15. Two equal greys give 8192, then 8224 >> 6 = 128.
  const std::int64_t sum = kr * (a.r + b.r) + kg * (a.g + b.g) + kb * (a.b + b.b) +
                           (std::int64_t{256} << kShift) + (1 << (kShift - 6));
  return clampToByte(((sum >> (kShift - 5)) + 32) >> 6);
}

// Copies each filled row of a plane into the rows below it that show the same source row.
void repeatRows(std::uint8_t* plane, int stride, int width, int rows, int sourceRowsPer) {
  for (int y = 0; y < rows; ++y) {
    if (y % sourceRowsPer == 0) continue;
    // With 3 rows to a source row, row 5 copies row 3. The width is in bytes and leaves out any
    // padding in the stride.
    std::memcpy(plane + static_cast<std::ptrdiff_t>(y) * stride,
                plane + static_cast<std::ptrdiff_t>(y - y % sourceRowsPer) * stride,
                static_cast<std::size_t>(width));
  }
}

void fillYuv(const RgbImage& view, int width, int height, const PixelScale& scale,
             std::uint8_t* const planes[3], const int strides[3]) {
  // Luma is worked out once for each source pixel and then spread over the `scale.across` columns
  // that show it.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(view.width));
  for (int sy = 0; sy < view.height; ++sy) {
    for (int sx = 0; sx < view.width; ++sx) row[sx] = luma(rgbAt(view, sx, sy));
    // Only the first frame row of each source row is written here; repeatRows fills the others.
    std::uint8_t* out = planes[0] + static_cast<std::ptrdiff_t>(sy) * scale.down * strides[0];
    for (int x = 0; x < width; ++x) out[x] = row[static_cast<std::size_t>(x / scale.across)];
  }
  repeatRows(planes[0], strides[0], width, height, scale.down);
  // Chroma row j takes frame row 2j + 1; chroma column i the pair of frame columns 2i, 2i + 1.
  int filledFrom = -1;
  for (int j = 0; j < height / 2; ++j) {
    // With scale.down 3, chroma rows 0, 1 and 2 take source rows 0, 1 and 1, so row 2 can copy row
    // 1.
    const int sy = (2 * j + 1) / scale.down;
    std::uint8_t* u = planes[1] + static_cast<std::ptrdiff_t>(j) * strides[1];
    std::uint8_t* v = planes[2] + static_cast<std::ptrdiff_t>(j) * strides[2];
    if (filledFrom >= 0 && (2 * filledFrom + 1) / scale.down == sy) {
      std::memcpy(u, planes[1] + static_cast<std::ptrdiff_t>(filledFrom) * strides[1],
                  static_cast<std::size_t>(width / 2));
      std::memcpy(v, planes[2] + static_cast<std::ptrdiff_t>(filledFrom) * strides[2],
                  static_cast<std::size_t>(width / 2));
      continue;
    }
    filledFrom = j;
    for (int i = 0; i < width / 2; ++i) {
      // The pair may straddle two source pixels: with scale.across 3, frame columns 2 and 3 take
      // source columns 0 and 1.
      const Rgb a = rgbAt(view, (2 * i) / scale.across, sy);
      const Rgb b = rgbAt(view, (2 * i + 1) / scale.across, sy);
      u[i] = chroma(a, b, kUr, kUg, kUb);
      v[i] = chroma(a, b, kVr, kVg, kVb);
    }
  }
}

// Writes blue, green, red and a zero byte for each pixel, all into one plane.
void fillBgr0(const RgbImage& view, int width, int height, const PixelScale& scale,
              std::uint8_t* plane, int stride) {
  for (int sy = 0; sy < view.height; ++sy) {
    std::uint8_t* out = plane + static_cast<std::ptrdiff_t>(sy) * scale.down * stride;
    const std::uint8_t* in = &view.rgb[static_cast<std::size_t>(sy) * view.width * 3];
    for (int x = 0; x < width; ++x, out += 4) {
      const std::uint8_t* pixel = in + static_cast<std::size_t>(x / scale.across) * 3;
      out[0] = pixel[2];
      out[1] = pixel[1];
      out[2] = pixel[0];
      out[3] = 0;
    }
  }
  // repeatRows counts bytes, hence four for each pixel.
  repeatRows(plane, stride, width * 4, height, scale.down);
}

}  // namespace

// Yuv420 needs all three planes and strides; the other layout uses only the first of each.
void fillPlanes(const RgbImage& view, int width, int height, PlaneLayout layout,
                std::uint8_t* const planes[3], const int strides[3]) {
  const PixelScale scale = frameScale(view, width, height);
  if (layout == PlaneLayout::Yuv420) {
    fillYuv(view, width, height, scale, planes, strides);
  } else {
    fillBgr0(view, width, height, scale, planes[0], strides[0]);
  }
}

}  // namespace turfo
