// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace turfo {

// FFmpeg's objects, owned.
struct FfmpegFormatDeleter {
  void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};
struct FfmpegCodecDeleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FfmpegFrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FfmpegPacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using FfmpegFormat = std::unique_ptr<AVFormatContext, FfmpegFormatDeleter>;
using FfmpegCodec = std::unique_ptr<AVCodecContext, FfmpegCodecDeleter>;
using FfmpegFrame = std::unique_ptr<AVFrame, FfmpegFrameDeleter>;
using FfmpegPacket = std::unique_ptr<AVPacket, FfmpegPacketDeleter>;

}  // namespace turfo
