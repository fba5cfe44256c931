// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video/ffmpeg_file_io.h"

#include <cerrno>
#include <stdexcept>

extern "C" {
#include <libavutil/mem.h>
}

namespace turfo {

namespace {

constexpr int kBufferBytes = 1 << 16;

// A second, reading view of the same descriptor with a position of its own.
struct ReadBack {
  OutputFile* file;
  std::string* error;  // where a failure is kept: muxers may not report a short read
  std::int64_t position;
};

int readBack(void* opaque, std::uint8_t* bytes, int size) {
  auto* reader = static_cast<ReadBack*>(opaque);
  try {
    const std::size_t read =
        reader->file->readAt({bytes, static_cast<std::size_t>(size)}, reader->position);
    if (read == 0) return AVERROR_EOF;
    reader->position += static_cast<std::int64_t>(read);
    return static_cast<int>(read);
  } catch (const std::runtime_error& error) {
    *reader->error = error.what();
    return AVERROR(EIO);
  }
}

std::int64_t seekReadBack(void* opaque, std::int64_t offset, int whence) {
  auto* reader = static_cast<ReadBack*>(opaque);
  if (whence == AVSEEK_SIZE) return AVERROR(ENOSYS);
  if (whence == SEEK_SET) reader->position = offset;
  if (whence == SEEK_CUR) reader->position += offset;
  if (whence == SEEK_END) return AVERROR(ENOSYS);
  return reader->position;
}

AVIOContext* contextFor(void* opaque, bool writable, int (*read)(void*, std::uint8_t*, int),
                        int (*write)(void*, std::uint8_t*, int),
                        std::int64_t (*seek)(void*, std::int64_t, int)) {
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
  if (buffer == nullptr) return nullptr;
  AVIOContext* io =
      avio_alloc_context(buffer, kBufferBytes, writable ? 1 : 0, opaque, read, write, seek);
  if (io == nullptr) av_free(buffer);
  return io;
}

void freeContext(AVIOContext*& io) {
  if (io == nullptr) return;
  av_freep(&io->buffer);
  avio_context_free(&io);
}

}  // namespace

FfmpegFileIo::FfmpegFileIo(OutputFile& file) : file_(file) {
  io_ = contextFor(this, true, nullptr, write, seek);
  if (io_ == nullptr) throw std::runtime_error("out of memory for writing " + file.name());
  // Into a pipe the muxer must not count on going back to fill in sizes and an index.
  if (!file.canSeek()) io_->seekable = 0;
}

FfmpegFileIo::~FfmpegFileIo() {
  freeContext(io_);
}

void FfmpegFileIo::attach(AVFormatContext& format) {
  format.pb = io_;
  format.flags |= AVFMT_FLAG_CUSTOM_IO;
  format.opaque = this;
  format.io_open = openForReading;
  format.io_close2 = closeReading;
}

int FfmpegFileIo::write(void* opaque, std::uint8_t* bytes, int size) {
  auto* io = static_cast<FfmpegFileIo*>(opaque);
  try {
    io->file_.write({bytes, static_cast<std::size_t>(size)});
    return size;
  } catch (const std::runtime_error& error) {
    io->fileError_ = error.what();
    return AVERROR(EIO);
  }
}

std::int64_t FfmpegFileIo::seek(void* opaque, std::int64_t offset, int whence) {
  auto* io = static_cast<FfmpegFileIo*>(opaque);
  try {
    if (whence == AVSEEK_SIZE) {
      const std::int64_t here = io->file_.seek(0, SEEK_CUR);
      const std::int64_t size = io->file_.seek(0, SEEK_END);
      io->file_.seek(here, SEEK_SET);
      return size;
    }
    return io->file_.seek(offset, whence & ~AVSEEK_FORCE);
  } catch (const std::runtime_error& error) {
    io->fileError_ = error.what();
    return AVERROR(ESPIPE);
  }
}

// Muxers open other files only to read back what they wrote (moving the index to the front);
// anything else is refused, since the recording writes exactly one file.
int FfmpegFileIo::openForReading(AVFormatContext* format, AVIOContext** io, const char*, int flags,
                                 AVDictionary**) {
  if ((flags & AVIO_FLAG_WRITE) != 0) return AVERROR(EPERM);
  auto* owner = static_cast<FfmpegFileIo*>(format->opaque);
  auto* reader = new (std::nothrow) ReadBack{&owner->file_, &owner->fileError_, 0};
  if (reader == nullptr) return AVERROR(ENOMEM);
  *io = contextFor(reader, false, readBack, nullptr, seekReadBack);
  if (*io == nullptr) {
    delete reader;
    return AVERROR(ENOMEM);
  }
  return 0;
}

int FfmpegFileIo::closeReading(AVFormatContext* format, AVIOContext* io) {
  const auto* owner = static_cast<FfmpegFileIo*>(format->opaque);
  if (io == nullptr || io == owner->io_) return 0;  // the written file closes with its owner
  delete static_cast<ReadBack*>(io->opaque);
  freeContext(io);
  return 0;
}

}  // namespace turfo
