// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/buffer.h>
}

namespace turfo {

// FFmpeg's objects, owned.
struct FfmpegFormatDeleter {
  // Frees the streams, chapters and metadata with the context, but not its pb: the I/O context
  // stays with whoever made it.
  void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};
struct FfmpegCodecDeleter {
  // FFmpeg nulls the pointer it is given, here only the parameter's copy; unique_ptr forgets its
  // own.
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FfmpegFrameDeleter {
  // Drops this frame's references to its buffers; pixels shared with a clone live until the last
  // reference goes.
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FfmpegPacketDeleter {
  // Also unreferences the packet's data, so a packet still holding some can be dropped as it is.
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FfmpegBufferPoolDeleter {
  // Buffers still out (held by an encoder) keep the pool alive until they come back.
  void operator()(AVBufferPool* pool) const { av_buffer_pool_uninit(&pool); }
};

using FfmpegFormat = std::unique_ptr<AVFormatContext, FfmpegFormatDeleter>;
using FfmpegCodec = std::unique_ptr<AVCodecContext, FfmpegCodecDeleter>;
using FfmpegFrame = std::unique_ptr<AVFrame, FfmpegFrameDeleter>;
using FfmpegPacket = std::unique_ptr<AVPacket, FfmpegPacketDeleter>;
using FfmpegBufferPool = std::unique_ptr<AVBufferPool, FfmpegBufferPoolDeleter>;

}  // namespace turfo
