// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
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

  // Where each stream's last packet ends, in seconds from the first picture: the container's
  // own duration fields are not written by every muxer.
  struct Ends {
    double video = 0;
    double audio = 0;
  };
  Ends ends() {
    Ends ends;
    AVPacket* packet = av_packet_alloc();
    av_seek_frame(input_, video_, 0, AVSEEK_FLAG_BACKWARD);
    while (av_read_frame(input_, packet) >= 0) {
      const AVStream& stream = *input_->streams[packet->stream_index];
      const double end =
          static_cast<double>(packet->pts + packet->duration) * av_q2d(stream.time_base) - start();
      double& slot = packet->stream_index == video_ ? ends.video : ends.audio;
      slot = std::max(slot, end);
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return ends;
  }

  struct Picture {
    double seconds = 0;  // when it is first shown
    int format = 0;
    std::vector<std::vector<std::uint8_t>> planes;  // rows packed, without padding
  };

  // Every frame of the picture, decoded, in order.
  std::vector<Picture> pictures() {
    std::vector<Picture> decoded;
    decode([&](const AVFrame& frame) { decoded.push_back(pictureOf(frame)); });
    return decoded;
  }

  // Each frame of the picture in order, as 8-bit RGB triplets, with the time it is first
  // shown; one at a time, as a whole show's frames would not fit in memory together.
  void eachRgb(const std::function<void(double seconds, const std::vector<std::uint8_t>&)>& take) {
    SwsContext* converter = nullptr;
    std::vector<std::uint8_t> rgb;
    decode([&](const AVFrame& frame) {
      converter = sws_getCachedContext(
          converter, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
          frame.width, frame.height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
      rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
      std::uint8_t* planes[4] = {rgb.data(), nullptr, nullptr, nullptr};
      int lines[4] = {frame.width * 3, 0, 0, 0};
      sws_scale(converter, frame.data, frame.linesize, 0, frame.height, planes, lines);
      take(secondsOf(frame), rgb);
    });
    sws_freeContext(converter);
  }

 private:
  void decode(const std::function<void(const AVFrame&)>& take) {
    const AVCodecParameters* parameters = video().codecpar;
    AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id));
    avcodec_parameters_to_context(decoder, parameters);
    if (avcodec_open2(decoder, nullptr, nullptr) < 0) return;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto drain = [&] {
      while (avcodec_receive_frame(decoder, frame) == 0) take(*frame);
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
  }

  // When the first picture is shown, which the writer puts at zero: a muxer may move every
  // stream on so that an audio encoder's delay starts at zero.
  double start() const {
    const AVStream& stream = video();
    return stream.start_time == AV_NOPTS_VALUE
               ? 0.0
               : static_cast<double>(stream.start_time) * av_q2d(stream.time_base);
  }

  double secondsOf(const AVFrame& frame) const {
    return static_cast<double>(frame.best_effort_timestamp) * av_q2d(video().time_base) - start();
  }

  Picture pictureOf(const AVFrame& frame) const {
    Picture picture;
    picture.seconds = secondsOf(frame);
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
