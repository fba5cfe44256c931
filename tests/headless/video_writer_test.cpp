// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace turfo {
namespace {

constexpr int kSeconds = 2;

// Left half red, right half blue, with a white bar that moves a little every frame.
RgbImage syntheticFrame(const VideoSettings& settings, int index) {
  RgbImage frame{
      settings.width, settings.height,
      std::vector<std::uint8_t>(static_cast<std::size_t>(settings.width) * settings.height * 3)};
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 3;
      const bool bar = y >= 100 && y < 160 && std::abs(x - 5 * index) < 25;
      const bool left = x < frame.width / 2;
      frame.rgb[at] = bar || left ? 255 : 0;
      frame.rgb[at + 1] = bar ? 255 : 0;
      frame.rgb[at + 2] = bar || !left ? 255 : 0;
    }
  }
  return frame;
}

std::vector<float> sineTone(const VideoSettings& settings, double hz) {
  std::vector<float> samples(static_cast<std::size_t>(settings.sampleRate * kSeconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * hz *
                                                    static_cast<double>(i) / settings.sampleRate));
  }
  return samples;
}

struct InputCloser {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

class VideoWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("turfo_video_" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

double seconds(const AVStream& stream) {
  return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
}

TEST_F(VideoWriterTest, WritesH264PictureAndAacSoundOfTheSameLength) {
  const VideoSettings settings;
  const std::string path = (directory_ / "show.mp4").string();
  {
    VideoWriter writer(path, settings);
    const std::vector<float> sound = sineTone(settings, 440.0);
    // Sound arrives in odd-sized pieces between the frames, as a recorder delivers it.
    const std::size_t perFrame = sound.size() / static_cast<std::size_t>(settings.fps * kSeconds);
    for (int i = 0; i < settings.fps * kSeconds; ++i) {
      writer.addFrame(syntheticFrame(settings, i));
      const std::size_t from = static_cast<std::size_t>(i) * perFrame;
      writer.addAudio(std::span(sound).subspan(from, perFrame / 3));
      writer.addAudio(std::span(sound).subspan(from + perFrame / 3, perFrame - perFrame / 3));
    }
    writer.finish();
  }

  AVFormatContext* raw = nullptr;
  ASSERT_EQ(avformat_open_input(&raw, path.c_str(), nullptr, nullptr), 0);
  const std::unique_ptr<AVFormatContext, InputCloser> input(raw);
  ASSERT_GE(avformat_find_stream_info(input.get(), nullptr), 0);
  ASSERT_EQ(input->nb_streams, 2U);
  const AVStream* video = nullptr;
  const AVStream* audio = nullptr;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* stream = input->streams[i];
    (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? video : audio) = stream;
  }
  ASSERT_NE(video, nullptr);
  ASSERT_NE(audio, nullptr);

  EXPECT_EQ(video->codecpar->codec_id, AV_CODEC_ID_H264);
  EXPECT_EQ(video->codecpar->width, 1600);
  EXPECT_EQ(video->codecpar->height, 1200);
  EXPECT_EQ(video->codecpar->format, AV_PIX_FMT_YUV420P);
  EXPECT_EQ(av_cmp_q(video->avg_frame_rate, AVRational{60, 1}), 0);
  EXPECT_EQ(video->nb_frames, 120);

  EXPECT_EQ(audio->codecpar->codec_type, AVMEDIA_TYPE_AUDIO);
  EXPECT_EQ(audio->codecpar->codec_id, AV_CODEC_ID_AAC);
  EXPECT_EQ(audio->codecpar->sample_rate, 48'000);
  EXPECT_EQ(audio->codecpar->ch_layout.nb_channels, 1);

  EXPECT_NEAR(seconds(*video), kSeconds, 1e-9);
  EXPECT_NEAR(seconds(*audio), seconds(*video), 1.0 / settings.fps);
}

TEST_F(VideoWriterTest, KeepsTheColoursOfTheFrames) {
  const VideoSettings settings{.fps = 10, .width = 320, .height = 240, .sampleRate = 48'000};
  const std::string path = (directory_ / "colours.mp4").string();
  {
    VideoWriter writer(path, settings);
    writer.addFrame(syntheticFrame(settings, 0));
    writer.finish();
  }
  AVFormatContext* raw = nullptr;
  ASSERT_EQ(avformat_open_input(&raw, path.c_str(), nullptr, nullptr), 0);
  const std::unique_ptr<AVFormatContext, InputCloser> input(raw);
  ASSERT_GE(avformat_find_stream_info(input.get(), nullptr), 0);
  const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  ASSERT_GE(index, 0);
  const AVCodecParameters* parameters = input->streams[index]->codecpar;
  AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id));
  ASSERT_NE(decoder, nullptr);
  ASSERT_GE(avcodec_parameters_to_context(decoder, parameters), 0);
  ASSERT_GE(avcodec_open2(decoder, nullptr, nullptr), 0);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool decoded = false;
  while (!decoded && av_read_frame(input.get(), packet) >= 0) {
    if (packet->stream_index == index) avcodec_send_packet(decoder, packet);
    av_packet_unref(packet);
    decoded = avcodec_receive_frame(decoder, frame) == 0;
  }
  if (!decoded) {
    avcodec_send_packet(decoder, nullptr);
    decoded = avcodec_receive_frame(decoder, frame) == 0;
  }
  ASSERT_TRUE(decoded);
  // BT.601 limited range: red is Y 81, Cb 90, Cr 240; blue is Y 41, Cb 240, Cr 110.
  auto plane = [&](int p, int x, int y) {
    return static_cast<int>(frame->data[p][y * frame->linesize[p] + x]);
  };
  EXPECT_NEAR(plane(0, 40, 200), 81, 3);
  EXPECT_NEAR(plane(1, 20, 100), 90, 3);
  EXPECT_NEAR(plane(2, 20, 100), 240, 3);
  EXPECT_NEAR(plane(0, 280, 200), 41, 3);
  EXPECT_NEAR(plane(1, 140, 100), 240, 3);
  EXPECT_NEAR(plane(2, 140, 100), 110, 3);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
}

TEST_F(VideoWriterTest, RefusesWhatItCannotWrite) {
  const VideoSettings settings{.fps = 10, .width = 320, .height = 240, .sampleRate = 48'000};
  const std::string unreachable = (directory_ / "missing" / "x.mp4").string();
  try {
    VideoWriter writer(unreachable, settings);
    ADD_FAILURE() << "opened " << unreachable;
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(unreachable), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
  }

  VideoWriter writer((directory_ / "x.mp4").string(), settings);
  const VideoSettings wrongSize{.fps = 10, .width = 160, .height = 120, .sampleRate = 48'000};
  EXPECT_THROW(writer.addFrame(syntheticFrame(wrongSize, 0)), std::invalid_argument);
  writer.finish();
  EXPECT_THROW(writer.addFrame(syntheticFrame(settings, 0)), std::logic_error);
  EXPECT_THROW(VideoWriter((directory_ / "y.mp4").string(), VideoSettings{.fps = 0}),
               std::invalid_argument);
}

}  // namespace
}  // namespace turfo
