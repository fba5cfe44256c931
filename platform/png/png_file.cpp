// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/png/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace turfo {

namespace {

// libpng reports errors by long-jumping; this frame holds nothing that needs destroying, so
// the jump is safe, and the message is kept for the exception thrown afterwards.
struct PngJob {
  std::FILE* file;
  const RgbImage* image;
  png_bytep* rows;
  const PixelScale* pixelShape;
  char message[256];
};

void keepError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message);
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

bool encode(PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, keepError, ignoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, job.file);
  // Rows repeat and runs are long: one cheap filter and fast compression keep a whole-show
  // frame sequence quick without making the files much larger.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job.image->width),
               static_cast<png_uint_32>(job.image->height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (job.pixelShape != nullptr) {
    // Pixels per unit of length: a pixel `across` wide fits `down` times into a unit
    // `across * down` long, and the other way round.
    png_set_pHYs(png, info, static_cast<png_uint_32>(job.pixelShape->down),
                 static_cast<png_uint_32>(job.pixelShape->across), PNG_RESOLUTION_UNKNOWN);
  }
  png_write_info(png, info);
  png_write_image(png, job.rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void writePng(const std::string& path, const RgbImage& image,
              std::optional<PixelScale> pixelShape) {
  const auto fail = [&](const std::string& reason) {
    throw std::runtime_error("cannot write " + path + ": " + reason);
  };
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] =
        const_cast<png_bytep>(image.rgb.data() + y * static_cast<std::size_t>(image.width) * 3);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file) fail(std::strerror(errno));
  PngJob job{file.get(), &image, rows.data(), pixelShape ? &*pixelShape : nullptr, {}};
  if (!encode(job)) fail(job.message[0] != '\0' ? job.message : "out of memory");
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) fail(std::strerror(errno));
  if (std::fclose(file.release()) != 0) fail(std::strerror(errno));
}

void writeViewPng(const std::string& path, const RgbImage& view, PngScale scale) {
  if (scale == PngScale::Raw) {
    writePng(path, view, frameScale(view, kFrameWidth, kFrameHeight));
  } else {
    writePng(path, scaleToFrame(view, kFrameWidth, kFrameHeight));
  }
}

}  // namespace turfo
