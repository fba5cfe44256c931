// SPDX-License-Identifier: GPL-2.0-or-later
// How long writing the whole show's video takes, and how many times faster than the show
// plays that is.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "platform/headless/recording.h"
#include "platform/headless/video/frame_planes.h"
#include "platform/png/frame_scaling.h"
#include "platform/scripted/unattended_run.h"
#include "support/time_units.h"

namespace turfo {
namespace {

void BM_WholeShowVideo(benchmark::State& state) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / "turfo_bench_video_render";
  std::filesystem::create_directories(directory);
  RenderOptions options;
  options.videoPath = (directory / "show.mp4").string();
  const Unit length = endUnitWith({});
  for (auto _ : state) {
    if (record({}, options) != 0) {
      state.SkipWithError("the video could not be written");
      break;
    }
  }
  if (std::filesystem::exists(*options.videoPath)) {
    state.counters["video_mb"] =
        static_cast<double>(std::filesystem::file_size(*options.videoPath)) / 1e6;
  }
  std::filesystem::remove_all(directory);
  // Show seconds per second of encoding: how many times faster than real time.
  state.counters["show_seconds"] = benchmark::Counter(
      static_cast<double>(length) / kUnitsPerSecond, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WholeShowVideo)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A graphics screen of random standard colours.
RgbImage randomScreen() {
  std::mt19937 random(1);
  RgbImage view{320, 200, {}};
  for (int i = 0; i < 320 * 200; ++i) {
    const std::uint32_t colour = kStandardColours[random() % kStandardColours.size()];
    for (const int shift : {16, 8, 0})
      view.rgb.push_back(static_cast<std::uint8_t>(colour >> shift));
  }
  return view;
}

struct YuvFrame {
  AVFrame* frame = av_frame_alloc();
  YuvFrame() {
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kFrameWidth;
    frame->height = kFrameHeight;
    av_frame_get_buffer(frame, 0);
  }
  ~YuvFrame() { av_frame_free(&frame); }
};

// One changed picture into the encoder's planes: straight from the screen's 320 x 200 view,
// here a view of random colours pixel by pixel, the costliest kind.
void BM_FrameToYuvDirect(benchmark::State& state) {
  const RgbImage view = randomScreen();
  YuvFrame yuv;
  for (auto _ : state) {
    fillPlanes(view, kFrameWidth, kFrameHeight, PlaneLayout::Yuv420, yuv.frame->data,
               yuv.frame->linesize);
    benchmark::DoNotOptimize(yuv.frame->data[0][0]);
  }
}
BENCHMARK(BM_FrameToYuvDirect)->Unit(benchmark::kMillisecond);

// The show's own pictures, which are mostly wide areas of one colour: twenty, evenly spaced
// over the show, taken in turn.
std::vector<RgbImage> showPictures() {
  const Unit length = endUnitWith({});
  std::vector<RgbImage> pictures;
  for (Unit unit = length / 40; unit < length; unit += length / 20) {
    UnattendedRun run;
    run.play(unit);
    pictures.push_back(screenImage(run.display()));
  }
  return pictures;
}

void BM_FrameToYuvShowPictures(benchmark::State& state) {
  const std::vector<RgbImage> pictures = showPictures();
  YuvFrame yuv;
  std::size_t next = 0;
  for (auto _ : state) {
    fillPlanes(pictures[next], kFrameWidth, kFrameHeight, PlaneLayout::Yuv420, yuv.frame->data,
               yuv.frame->linesize);
    next = (next + 1) % pictures.size();
    benchmark::DoNotOptimize(yuv.frame->data[0][0]);
  }
}
BENCHMARK(BM_FrameToYuvShowPictures)->Unit(benchmark::kMillisecond);

// The same through the enlarged RGB frame and swscale, as videos were made before.
void BM_FrameToYuvThroughSwscale(benchmark::State& state) {
  const RgbImage view = randomScreen();
  YuvFrame yuv;
  SwsContext* scaler =
      sws_getContext(kFrameWidth, kFrameHeight, AV_PIX_FMT_RGB24, kFrameWidth, kFrameHeight,
                     AV_PIX_FMT_YUV420P, SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    RgbImage frame = scaleToFrame(view, kFrameWidth, kFrameHeight);
    frame.rgb.resize(frame.rgb.size() + 64);  // swscale reads past the last pixel
    const std::uint8_t* source[] = {frame.rgb.data()};
    const int stride[] = {kFrameWidth * 3};
    sws_scale(scaler, source, stride, 0, kFrameHeight, yuv.frame->data, yuv.frame->linesize);
    benchmark::DoNotOptimize(yuv.frame->data[0][0]);
  }
  sws_freeContext(scaler);
}
BENCHMARK(BM_FrameToYuvThroughSwscale)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace turfo

BENCHMARK_MAIN();
