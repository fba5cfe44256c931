// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace turfo::testing {

// A video file opened for reading back, with its streams' properties and decoded frames.
class VideoReader {
 public:
  explicit VideoReader(const std::string& path) {
    if (avformat_open_input(&input_, path.c_str(), nullptr, nullptr) != 0) return;
    if (avformat_find_stream_info(input_, nullptr) < 0) return;
    video_ = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audio_ = av_find_best_stream(input_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  }
  ~VideoReader() { avformat_close_input(&input_); }
  VideoReader(const VideoReader&) = delete;
  VideoReader& operator=(const VideoReader&) = delete;

  bool ok() const { return input_ != nullptr && video_ >= 0 && audio_ >= 0; }
  const AVStream& video() const { return *input_->streams[video_]; }
  const AVStream& audio() const { return *input_->streams[audio_]; }
  double seconds(const AVStream& stream) const {
    return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
  }
  std::string containerName() const { return input_->iformat->name; }

  struct Picture {
    double seconds = 0;  // when it is first shown
    int format = 0;
    std::vector<std::vector<std::uint8_t>> planes;  // rows packed, without padding
  };

  // Every frame of the picture, decoded, in order.
  std::vector<Picture> pictures() {
    std::vector<Picture> decoded;
    const AVCodecParameters* parameters = video().codecpar;
    AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id));
    avcodec_parameters_to_context(decoder, parameters);
    if (avcodec_open2(decoder, nullptr, nullptr) < 0) return decoded;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto drain = [&] {
      while (avcodec_receive_frame(decoder, frame) == 0) decoded.push_back(pictureOf(*frame));
    };
    av_seek_frame(input_, video_, 0, AVSEEK_FLAG_BACKWARD);
    while (av_read_frame(input_, packet) >= 0) {
      if (packet->stream_index == video_) avcodec_send_packet(decoder, packet);
      av_packet_unref(packet);
      drain();
    }
    avcodec_send_packet(decoder, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    return decoded;
  }

 private:
  Picture pictureOf(const AVFrame& frame) const {
    Picture picture;
    picture.seconds = static_cast<double>(frame.best_effort_timestamp) * av_q2d(video().time_base);
    picture.format = frame.format;
    const bool packed = frame.format == AV_PIX_FMT_BGR0;
    const int planes = packed ? 1 : 3;
    for (int p = 0; p < planes; ++p) {
      const int width = packed ? frame.width * 4 : (p == 0 ? frame.width : frame.width / 2);
      const int height = packed || p == 0 ? frame.height : frame.height / 2;
      std::vector<std::uint8_t> bytes;
      for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            frame.data[p] + static_cast<std::ptrdiff_t>(y) * frame.linesize[p];
        bytes.insert(bytes.end(), row, row + width);
      }
      picture.planes.push_back(std::move(bytes));
    }
    return picture;
  }

  AVFormatContext* input_ = nullptr;
  int video_ = -1;
  int audio_ = -1;
};

}  // namespace turfo::testing
