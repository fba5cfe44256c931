// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video/frame_planes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/png/frame_scaling.h"

namespace turfo {

namespace {

// swscale's fixed-point BT.601 limited-range coefficients (15 fractional bits) and its
// rounding, so that the direct conversion gives its colours exactly.
constexpr int kShift = 15;
constexpr std::int64_t kYr = 8414, kYg = 16519, kYb = 3208;
constexpr std::int64_t kUr = -4857, kUg = -9535, kUb = 14392;
constexpr std::int64_t kVr = 14392, kVg = -12052, kVb = -2341;

struct Rgb {
  int r, g, b;
};

Rgb rgbAt(const RgbImage& view, int x, int y) {
  const std::uint8_t* p = &view.rgb[(static_cast<std::size_t>(y) * view.width + x) * 3];
  return {p[0], p[1], p[2]};
}

std::uint8_t clampToByte(std::int64_t value) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

std::uint8_t luma(Rgb c) {
  const std::int64_t sum =
      kYr * c.r + kYg * c.g + kYb * c.b + (32 << (kShift - 1)) + (1 << (kShift - 7));
  return clampToByte(((sum >> (kShift - 6)) + 32) >> 6);
}

// The chroma of two horizontally neighbouring pixels, from the sum of their components.
std::uint8_t chroma(Rgb a, Rgb b, std::int64_t kr, std::int64_t kg, std::int64_t kb) {
  const std::int64_t sum = kr * (a.r + b.r) + kg * (a.g + b.g) + kb * (a.b + b.b) +
                           (std::int64_t{256} << kShift) + (1 << (kShift - 6));
  return clampToByte(((sum >> (kShift - 5)) + 32) >> 6);
}

// Copies each filled row of a plane into the rows below it that show the same source row.
void repeatRows(std::uint8_t* plane, int stride, int width, int rows, int sourceRowsPer) {
  for (int y = 0; y < rows; ++y) {
    if (y % sourceRowsPer == 0) continue;
    std::memcpy(plane + static_cast<std::ptrdiff_t>(y) * stride,
                plane + static_cast<std::ptrdiff_t>(y - y % sourceRowsPer) * stride,
                static_cast<std::size_t>(width));
  }
}

// A stretch of one view row whose pixels have one colour: [first, end).
struct Run {
  int first;
  int end;
  Rgb colour;
};

// Calls `paint` with each run of one colour in view row `sy`, left to right: pictures are
// mostly wide areas of one colour, painted a run at a time rather than a pixel at a time.
template <typename Paint>
void forEachRun(const RgbImage& view, int sy, Paint paint) {
  const std::uint8_t* row = &view.rgb[static_cast<std::size_t>(sy) * view.width * 3];
  for (int first = 0; first < view.width;) {
    const std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(first) * 3;
    int end = first + 1;
    while (end < view.width &&
           std::memcmp(row + static_cast<std::ptrdiff_t>(end) * 3, pixel, 3) == 0)
      ++end;
    paint(Run{first, end, {pixel[0], pixel[1], pixel[2]}});
    first = end;
  }
}

void fillLuma(const RgbImage& view, int width, int height, const PixelScale& scale,
              std::uint8_t* plane, int stride) {
  for (int sy = 0; sy < view.height; ++sy) {
    std::uint8_t* out = plane + static_cast<std::ptrdiff_t>(sy) * scale.down * stride;
    forEachRun(view, sy, [&](const Run& run) {
      std::memset(out + static_cast<std::ptrdiff_t>(run.first) * scale.across, luma(run.colour),
                  static_cast<std::size_t>(run.end - run.first) * scale.across);
    });
  }
  repeatRows(plane, stride, width, height, scale.down);
}

// Chroma column i takes the pair of frame columns 2i, 2i + 1: the chroma of one view pixel,
// or, where the pair straddles two of them, of both (swscale's point sampling of 4:2:0).
void fillChromaRow(const RgbImage& view, int sy, int across, std::uint8_t* u, std::uint8_t* v) {
  forEachRun(view, sy, [&](const Run& run) {
    const int first = (run.first * across + 1) / 2;  // the first pair wholly in the run
    const int end = run.end * across / 2;
    std::memset(u + first, chroma(run.colour, run.colour, kUr, kUg, kUb),
                static_cast<std::size_t>(end - first));
    std::memset(v + first, chroma(run.colour, run.colour, kVr, kVg, kVb),
                static_cast<std::size_t>(end - first));
    if (run.end * across % 2 == 1) {
      const Rgb next = rgbAt(view, run.end, sy);
      u[end] = chroma(run.colour, next, kUr, kUg, kUb);
      v[end] = chroma(run.colour, next, kVr, kVg, kVb);
    }
  });
}

// Chroma row j takes frame row 2j + 1.
void fillChroma(const RgbImage& view, int width, int height, const PixelScale& scale,
                std::uint8_t* u, int uStride, std::uint8_t* v, int vStride) {
  int filledRow = -1;
  int filledFrom = -1;
  for (int j = 0; j < height / 2; ++j) {
    std::uint8_t* uRow = u + static_cast<std::ptrdiff_t>(j) * uStride;
    std::uint8_t* vRow = v + static_cast<std::ptrdiff_t>(j) * vStride;
    const int sy = (2 * j + 1) / scale.down;
    if (sy == filledRow) {
      std::memcpy(uRow, u + static_cast<std::ptrdiff_t>(filledFrom) * uStride,
                  static_cast<std::size_t>(width / 2));
      std::memcpy(vRow, v + static_cast<std::ptrdiff_t>(filledFrom) * vStride,
                  static_cast<std::size_t>(width / 2));
      continue;
    }
    fillChromaRow(view, sy, scale.across, uRow, vRow);
    filledRow = sy;
    filledFrom = j;
  }
}

void fillBgr0(const RgbImage& view, int width, int height, const PixelScale& scale,
              std::uint8_t* plane, int stride) {
  for (int sy = 0; sy < view.height; ++sy) {
    std::uint8_t* out = plane + static_cast<std::ptrdiff_t>(sy) * scale.down * stride;
    forEachRun(view, sy, [&](const Run& run) {
      const std::array<std::uint8_t, 4> pixel = {static_cast<std::uint8_t>(run.colour.b),
                                                 static_cast<std::uint8_t>(run.colour.g),
                                                 static_cast<std::uint8_t>(run.colour.r), 0};
      std::uint8_t* at = out + static_cast<std::ptrdiff_t>(run.first) * scale.across * 4;
      for (int x = run.first * scale.across; x < run.end * scale.across; ++x, at += 4)
        std::memcpy(at, pixel.data(), pixel.size());
    });
  }
  repeatRows(plane, stride, width * 4, height, scale.down);
}

}  // namespace

void fillPlanes(const RgbImage& view, int width, int height, PlaneLayout layout,
                std::uint8_t* const planes[3], const int strides[3]) {
  const PixelScale scale = frameScale(view, width, height);
  if (layout == PlaneLayout::Yuv420) {
    fillLuma(view, width, height, scale, planes[0], strides[0]);
    fillChroma(view, width, height, scale, planes[1], strides[1], planes[2], strides[2]);
  } else {
    fillBgr0(view, width, height, scale, planes[0], strides[0]);
  }
}

}  // namespace turfo
