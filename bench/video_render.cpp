// SPDX-License-Identifier: GPL-2.0-or-later
// How long writing the whole show's video takes, and how many times faster than the show
// plays that is.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/headless/recording.h"
#include "support/time_units.h"

namespace turfo {
namespace {

void BM_WholeShowVideo(benchmark::State& state) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / "turfo_bench_video_render";
  std::filesystem::create_directories(directory);
  RenderOptions options;
  options.videoPath = (directory / "show.mp4").string();
  const Unit length = endUnitWith(options.keys);
  for (auto _ : state) {
    if (record(options) != 0) {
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

}  // namespace
}  // namespace turfo

BENCHMARK_MAIN();
