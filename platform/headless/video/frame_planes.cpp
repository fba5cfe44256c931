// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video/frame_planes.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

// Which view column each frame column shows.
std::vector<int> sourceColumns(int width, int across) {
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = x / across;
  return columns;
}

// Chroma column i takes the pair of frame columns 2i, 2i + 1: one view pixel, or a view pixel
// and the next where the pair straddles two of them.
struct ChromaColumn {
  int source;
  bool straddles;
};

std::vector<ChromaColumn> chromaColumns(int width, int across) {
  std::vector<ChromaColumn> columns(static_cast<std::size_t>(width / 2));
  for (int i = 0; i < width / 2; ++i) {
    columns[static_cast<std::size_t>(i)] = {(2 * i) / across,
                                            (2 * i) / across != (2 * i + 1) / across};
  }
  return columns;
}

void fillLuma(const RgbImage& view, int width, int height, const PixelScale& scale,
              std::uint8_t* plane, int stride) {
  const std::vector<int> columns = sourceColumns(width, scale.across);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(view.width));
  for (int sy = 0; sy < view.height; ++sy) {
    for (int sx = 0; sx < view.width; ++sx)
      row[static_cast<std::size_t>(sx)] = luma(rgbAt(view, sx, sy));
    std::uint8_t* out = plane + static_cast<std::ptrdiff_t>(sy) * scale.down * stride;
    for (int x = 0; x < width; ++x)
      out[x] = row[static_cast<std::size_t>(columns[static_cast<std::size_t>(x)])];
  }
  repeatRows(plane, stride, width, height, scale.down);
}

// Chroma row j takes frame row 2j + 1 (swscale's point sampling of 4:2:0).
void fillChroma(const RgbImage& view, int width, int height, const PixelScale& scale,
                std::uint8_t* u, int uStride, std::uint8_t* v, int vStride) {
  const std::vector<ChromaColumn> columns = chromaColumns(width, scale.across);
  const auto count = static_cast<std::size_t>(view.width);
  // Per view pixel: its own chroma, and that of it with its right-hand neighbour.
  std::vector<std::uint8_t> uAlone(count), vAlone(count), uPair(count), vPair(count);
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
    for (int sx = 0; sx < view.width; ++sx) {
      const Rgb here = rgbAt(view, sx, sy);
      const Rgb next = sx + 1 < view.width ? rgbAt(view, sx + 1, sy) : here;
      const auto at = static_cast<std::size_t>(sx);
      uAlone[at] = chroma(here, here, kUr, kUg, kUb);
      vAlone[at] = chroma(here, here, kVr, kVg, kVb);
      uPair[at] = chroma(here, next, kUr, kUg, kUb);
      vPair[at] = chroma(here, next, kVr, kVg, kVb);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const auto at = static_cast<std::size_t>(columns[i].source);
      uRow[i] = columns[i].straddles ? uPair[at] : uAlone[at];
      vRow[i] = columns[i].straddles ? vPair[at] : vAlone[at];
    }
    filledRow = sy;
    filledFrom = j;
  }
}

void fillBgr0(const RgbImage& view, int width, int height, const PixelScale& scale,
              std::uint8_t* plane, int stride) {
  const std::vector<int> columns = sourceColumns(width, scale.across);
  for (int sy = 0; sy < view.height; ++sy) {
    std::uint8_t* out = plane + static_cast<std::ptrdiff_t>(sy) * scale.down * stride;
    const std::uint8_t* in = &view.rgb[static_cast<std::size_t>(sy) * view.width * 3];
    for (int x = 0; x < width; ++x, out += 4) {
      const std::uint8_t* pixel =
          in + static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]) * 3;
      out[0] = pixel[2];
      out[1] = pixel[1];
      out[2] = pixel[0];
      out[3] = 0;
    }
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
