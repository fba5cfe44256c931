// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace turfo::testing {

// A PNG as libpng reads it back: its size, its RGB bytes and its pHYs chunk, if any.
struct ReadPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  std::optional<std::pair<png_uint_32, png_uint_32>> pixelsPerUnit;

  // Packs the pixel as 0xRRGGBB; x and y must lie inside the picture, as nothing is checked.
  std::uint32_t pixel(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           3;
    return static_cast<std::uint32_t>(rgb[at]) << 16 |
           static_cast<std::uint32_t>(rgb[at + 1]) << 8 | rgb[at + 2];
  }
};

inline std::optional<ReadPng> readPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point, so a damaged file ends here with
  // everything released and no value returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return std::nullopt;
  }
  png_init_io(png, file);
  // Reduces 16-bit samples to 8 and expands palettes to RGB, so that each sample is one byte in
  // the rows.
  png_read_png(png, info, PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_EXPAND, nullptr);
  ReadPng image;
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  const std::size_t channels = png_get_channels(png, info);
  png_bytepp rows = png_get_rows(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      for (std::size_t c = 0; c < 3; ++c) {
        // Stepping by channels passes over an alpha byte: with four channels, pixel 2 starts at
        // byte 8 and gives bytes 8 to 10.
        image.rgb.push_back(rows[y][static_cast<std::size_t>(x) * channels + c]);
      }
    }
  }
  png_uint_32 xPerUnit = 0;
  png_uint_32 yPerUnit = 0;
  int unitType = 0;
  if (png_get_pHYs(png, info, &xPerUnit, &yPerUnit, &unitType) != 0) {
    image.pixelsPerUnit = std::pair{xPerUnit, yPerUnit};
  }
  // The rows belong to info, so their bytes had to be copied before this call.
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return image;
}

}  // namespace turfo::testing
