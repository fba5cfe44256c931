// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video/video_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/headless/opened_file.h"
#include "tests/headless/video_reader.h"

namespace turfo {
namespace {

using testing::openedFile;
using testing::VideoReader;

// Writes short synthetic shows through VideoWriter into real files, then opens them with
// VideoReader to check codecs, picture times, colours and length. Pictures are given by frame
// index, so an index divided by the frame rate is the time in seconds, and finish takes the index
// at which the show ends. Tests that read a file back write it in an inner block, so that the
// writer and then the file are destroyed before the file is opened again. The remaining checks
// cover refused input, a full device and the choice of container from a file name.
constexpr int kSeconds = 2;

// Left half red, right half blue, with a white bar that moves a little every frame.
RgbImage syntheticView(int width, int height, int index) {
  RgbImage view{width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
      // For a height of 240 the bar covers rows 120 to 159, and columns index - 4 to index + 4,
      // cut off at the left edge when index is below 4.
      const bool bar = y >= height / 2 && y < height * 2 / 3 && std::abs(x - index) < 5;
      const bool left = x < width / 2;
      view.rgb[at] = bar || left ? 255 : 0;
      view.rgb[at + 1] = bar ? 255 : 0;
      view.rgb[at + 2] = bar || !left ? 255 : 0;
    }
  }
  return view;
}

std::vector<float> sineTone(int sampleRate, double hz) {
  // At 48,000 samples a second this makes 96,000 samples, as long as the pictures that end at fps
  // * kSeconds.
  std::vector<float> samples(static_cast<std::size_t>(sampleRate * kSeconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The phase is worked out afresh from the sample's index, so rounding errors do not add up
    // along the tone.
    samples[i] = static_cast<float>(
        0.25 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate));
  }
  return samples;
}

// Gives each test a directory of its own, named after the test and the process so that tests
// running at the same time do not share files. It is removed with all its contents after the test
// body ends, even when an ASSERT leaves the body early.
class VideoWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("turfo_video_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string path(const std::string& name) const { return (directory_ / name).string(); }

  std::filesystem::path directory_;
};

TEST_F(VideoWriterTest, EachContainerHoldsItsCodecsAndLastsToTheEnd) {
  struct Case {
    std::string name;
    VideoContainer container;
    AVCodecID video;
    AVCodecID audio;
    AVPixelFormat pixels;
  };
  const Case cases[] = {
      {"show.mp4", VideoContainer::Mp4, AV_CODEC_ID_H264, AV_CODEC_ID_AAC, AV_PIX_FMT_YUV420P},
      {"show.mkv", VideoContainer::Matroska, AV_CODEC_ID_FFV1, AV_CODEC_ID_FLAC, AV_PIX_FMT_BGR0},
      {"show.webm", VideoContainer::WebM, AV_CODEC_ID_VP9, AV_CODEC_ID_OPUS, AV_PIX_FMT_YUV420P},
  };
  for (const Case& c : cases) {
    const VideoSettings settings{.fps = 30, .width = 320, .height = 240, .container = c.container};
    {
      // The writer holds on to the file while it works, so the file is declared first and
      // destroyed last.
      const auto file = openedFile(path(c.name));
      VideoWriter writer(*file, settings);
      const std::vector<float> sound = sineTone(settings.sampleRate, 440.0);
      // The picture changes twice; sound arrives in odd-sized pieces, as a recorder delivers it.
      writer.addFrame(syntheticView(320, 240, 10), 0);
      writer.addAudio(std::span(sound).first(1000));
      // Frame 15 at 30 frames a second is shown at 0.5 seconds, which the reader checks below.
      writer.addFrame(syntheticView(320, 240, 40), 15);
      writer.addAudio(std::span(sound).subspan(1000));
      writer.finish(settings.fps * kSeconds);
    }
    VideoReader reader(path(c.name));
    // The stream accessors index with what the reader found, so nothing may be asked of it before
    // this holds.
    ASSERT_TRUE(reader.ok()) << c.name;
    EXPECT_EQ(reader.video().codecpar->codec_id, c.video) << c.name;
    EXPECT_EQ(reader.video().codecpar->format, c.pixels) << c.name;
    EXPECT_EQ(reader.video().codecpar->width, 320);
    EXPECT_EQ(reader.video().codecpar->height, 240);
    const AVRational aspect = reader.video().codecpar->sample_aspect_ratio;
    // A numerator of 0 is how libavcodec marks an unknown aspect ratio, which is accepted as well
    // as 1:1.
    EXPECT_TRUE(aspect.num == 0 || av_cmp_q(aspect, AVRational{1, 1}) == 0) << c.name;  // square
    EXPECT_EQ(reader.audio().codecpar->codec_id, c.audio) << c.name;
    EXPECT_EQ(reader.audio().codecpar->sample_rate, 48'000);
    EXPECT_EQ(reader.audio().codecpar->ch_layout.nb_channels, 1);
    // Only changed pictures are frames; the last is repeated at the end.
    const std::vector<VideoReader::Picture> pictures = reader.pictures();
    // The three are frames 0 and 15 and the repeat at frame 59, the last before the end at 60; it
    // is shown at 59 / 30, about 1.967 seconds.
    ASSERT_EQ(pictures.size(), 3U) << c.name;
    // (Opus's start-up delay moves a WebM's timestamps by a few milliseconds.)
    EXPECT_NEAR(pictures[1].seconds, 0.5, 0.01) << c.name;
    EXPECT_NEAR(pictures[2].seconds, kSeconds - 1.0 / settings.fps, 0.01) << c.name;
    // FFV1 is lossless, so the repeat must match byte for byte; the lossy codecs give no such
    // guarantee.
    if (c.container == VideoContainer::Matroska) {
      EXPECT_EQ(pictures[2].planes, pictures[1].planes);
    }
  }
}

// Frames far apart (a still picture held, as after the farewell line) still end the video
// exactly after its last frame, however the encoder reorders them.
TEST_F(VideoWriterTest, Mp4KeepsItsIndexAtTheFrontTagsTheColoursAndEndsOnTime) {
  const VideoSettings settings{.fps = 60, .width = 320, .height = 240};
  {
    const auto file = openedFile(path("front.mp4"));
    VideoWriter writer(*file, settings);
    // The pictures fall on frames 0, 45 and so on to 315, 0.75 seconds apart; the last starts at
    // 5.25 seconds and is held until frame 600, at 10 seconds.
    for (int i = 0; i < 8; ++i) writer.addFrame(syntheticView(320, 240, 10 * i), 45 * i);
    // A tenth of a second of silence at 48,000 samples a second, far too short to account for the
    // length expected of the video.
    writer.addAudio(std::vector<float>(4800, 0.0F));
    writer.finish(600);
  }
  std::ifstream file(path("front.mp4"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_NE(bytes.find("moov"), std::string::npos);
  // The moov box is the index and mdat holds the media; with the index first, a player can start
  // before it has the whole file.
  EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
  VideoReader reader(path("front.mp4"));
  ASSERT_TRUE(reader.ok());
  const AVCodecParameters& video = *reader.video().codecpar;
  EXPECT_EQ(video.color_space, AVCOL_SPC_SMPTE170M);
  EXPECT_EQ(video.color_primaries, AVCOL_PRI_SMPTE170M);
  EXPECT_EQ(video.color_trc, AVCOL_TRC_SMPTE170M);
  EXPECT_EQ(video.color_range, AVCOL_RANGE_MPEG);
  EXPECT_NEAR(reader.seconds(reader.video()), 10.0, 1e-3);
}

TEST_F(VideoWriterTest, KeepsTheColoursOfTheFrames) {
  const VideoSettings settings{.fps = 10, .width = 320, .height = 240};
  {
    const auto file = openedFile(path("colours.mp4"));
    VideoWriter writer(*file, settings);
    // The picture is half the video's size each way, so it has to be enlarged: its colour edge at
    // x = 80 lands at x = 160.
    writer.addFrame(syntheticView(160, 120, 0), 0);
    writer.addAudio(std::vector<float>(4800, 0.0F));
    writer.finish(1);
  }
  VideoReader reader(path("colours.mp4"));
  ASSERT_TRUE(reader.ok());
  const std::vector<VideoReader::Picture> pictures = reader.pictures();
  ASSERT_FALSE(pictures.empty());
  const auto& planes = pictures.front().planes;
  // Takes coordinates within plane p. The rows are packed, and the two chroma planes are half as
  // wide and high, so luma (280, 40) and chroma (140, 20) are the same spot. Row 40 lies well
  // above the white bar, and the points are far from the colour edge, where chroma would blend.
  auto sample = [&](int p, int x, int y) {
    return static_cast<int>(planes[p][static_cast<std::size_t>(y) * (p == 0 ? 320 : 160) + x]);
  };
  // BT.601 limited range: red is Y 81, Cb 90, Cr 240; blue is Y 41, Cb 240, Cr 110.
  EXPECT_NEAR(sample(0, 40, 40), 81, 3);
  EXPECT_NEAR(sample(1, 20, 20), 90, 3);
  EXPECT_NEAR(sample(2, 20, 20), 240, 3);
  EXPECT_NEAR(sample(0, 280, 40), 41, 3);
  EXPECT_NEAR(sample(1, 140, 20), 240, 3);
  EXPECT_NEAR(sample(2, 140, 20), 110, 3);
}

TEST_F(VideoWriterTest, RefusesWhatItCannotWrite) {
  const VideoSettings settings{.fps = 10, .width = 320, .height = 240};
  // The pictures are encoded and written on a thread of their own: its failure comes back
  // from a later picture or from finishing, wherever it happens (MP4 fails on its header,
  // Matroska and WebM when their first cluster, five seconds long, is written).
  for (const VideoContainer container :
       {VideoContainer::Mp4, VideoContainer::Matroska, VideoContainer::WebM}) {
    try {
      // On Linux this device opens normally but fails each write as if the disk were full.
      const auto file = openedFile("/dev/full");
      VideoSettings full = settings;
      full.container = container;
      VideoWriter writer(*file, full);
      // At 10 frames a second this is 12 seconds of changing pictures, enough to pass the end of a
      // five-second cluster.
      for (int index = 0; index < 120; ++index)
        writer.addFrame(syntheticView(320, 240, index), index);
      writer.finish(121);
      // Reached only if nothing was thrown.
      ADD_FAILURE() << "wrote to /dev/full";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("/dev/full"), std::string::npos) << error.what();
    }
  }

  const auto file = openedFile(path("x.mp4"));
  VideoWriter writer(*file, settings);
  EXPECT_THROW(writer.addFrame(syntheticView(300, 200, 0), 0), std::invalid_argument);
  // The refused picture leaves the writer usable, and the first accepted one need not be at frame
  // 0.
  writer.addFrame(syntheticView(320, 240, 0), 3);
  // A second picture for the same frame is refused, even though it differs.
  EXPECT_THROW(writer.addFrame(syntheticView(320, 240, 1), 3), std::logic_error);
  writer.finish(10);
  EXPECT_THROW(writer.addFrame(syntheticView(320, 240, 0), 11), std::logic_error);
  const auto other = openedFile(path("y.mp4"));
  EXPECT_THROW(VideoWriter(*other, VideoSettings{.fps = 0}), std::invalid_argument);
}

TEST(VideoContainers, FollowTheExtension) {
  EXPECT_EQ(videoContainerFor("a/show.mp4"), VideoContainer::Mp4);
  EXPECT_EQ(videoContainerFor("SHOW.MKV"), VideoContainer::Matroska);
  EXPECT_EQ(videoContainerFor("pipe:show.webm"), VideoContainer::WebM);
  // In turn: an unknown extension, none at all, one that belongs to a directory, and one that
  // merely begins like a known one.
  for (const char* refused : {"show.avi", "show", "a.mp4/show", ".mp4x"}) {
    EXPECT_FALSE(videoContainerFor(refused)) << refused;
  }
  EXPECT_EQ(knownVideoExtensions(), ".mp4, .mkv or .webm");
}

}  // namespace
}  // namespace turfo
