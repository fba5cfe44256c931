// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/png/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace turfo {

namespace {

// libpng reports errors by long-jumping; this frame holds nothing that needs destroying, so
// the jump is safe, and the message is kept for the exception thrown afterwards.
struct PngJob {
  OutputFile* file;
  const RgbImage* image;
  png_bytep* rows;
  const PixelScale* pixelShape;
  char message[256];
  bool fileFailed;
};

void keepError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message);
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The file's own error message is kept whole; libpng only learns that writing failed.
void writeBytes(png_structp png, png_bytep bytes, png_size_t size) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  try {
    job->file->write({bytes, size});
    return;
  } catch (const std::runtime_error& error) {
    std::snprintf(job->message, sizeof job->message, "%s", error.what());
    job->fileFailed = true;
  }
  png_longjmp(png, 1);  // outside the handler, so that the exception is already destroyed
}

void flushNothing(png_structp) {}

bool encode(PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, keepError, ignoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &job, writeBytes, flushNothing);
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

void writePng(OutputFile& file, const RgbImage& image, std::optional<PixelScale> pixelShape) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] =
        const_cast<png_bytep>(image.rgb.data() + y * static_cast<std::size_t>(image.width) * 3);
  }
  PngJob job{&file, &image, rows.data(), pixelShape ? &*pixelShape : nullptr, {}, false};
  if (encode(job)) return;
  if (job.fileFailed) throw std::runtime_error(job.message);
  throw std::runtime_error("cannot write " + file.name() + ": " +
                           (job.message[0] != '\0' ? job.message : "out of memory"));
}

void writeViewPng(OutputFile& file, const RgbImage& view, PngScale scale) {
  if (scale == PngScale::Raw) {
    writePng(file, view, frameScale(view, kFrameWidth, kFrameHeight));
  } else {
    writePng(file, scaleToFrame(view, kFrameWidth, kFrameHeight));
  }
}

}  // namespace turfo
