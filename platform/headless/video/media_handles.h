// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace turfo {

// FFmpeg's objects, owned.
struct FormatDeleter {
  // Leaves pb open, so custom or opened I/O must be closed separately.
  void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};
struct CodecDeleter {
  // Closes the codec if it is open, without flushing it: frames still inside the encoder are lost
  // unless drained first.
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameDeleter {
  // Pixel buffers are reference-counted, so they outlast this frame while another holds them.
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using Format = std::unique_ptr<AVFormatContext, FormatDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

}  // namespace turfo
