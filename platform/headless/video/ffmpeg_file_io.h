// SPDX-License-Identifier: GPL-2.0-or-later
// FFmpeg's reads, writes and seeks bound to a file the recording opened.
#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/files/output_file.h"

namespace turfo {

// FFmpeg's I/O bound to one open file: the muxer writes and seeks through the descriptor and,
// for an index moved to the front, reads back through it too; it never opens a name, so a
// name such as "pipe:x.mp4" is just a file.
class FfmpegFileIo {
 public:
  explicit FfmpegFileIo(OutputFile& file);
  ~FfmpegFileIo();
  FfmpegFileIo(const FfmpegFileIo&) = delete;
  FfmpegFileIo& operator=(const FfmpegFileIo&) = delete;

  // Gives `format` this I/O; it must outlive the format's use of it.
  void attach(AVFormatContext& format);

  // The file's own message when writing or reading it back failed, else empty.
  const std::string& fileError() const { return fileError_; }

 private:
  static int write(void* opaque, std::uint8_t* bytes, int size);
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence);
  static int openForReading(AVFormatContext* format, AVIOContext** io, const char* url, int flags,
                            AVDictionary** options);
  static int closeReading(AVFormatContext* format, AVIOContext* io);

  OutputFile& file_;
  AVIOContext* io_ = nullptr;
  std::string fileError_;
};

}  // namespace turfo
