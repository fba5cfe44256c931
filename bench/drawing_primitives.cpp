// SPDX-License-Identifier: GPL-2.0-or-later
// How fast the drawing primitives paint, in pixels per second, beside a plain memset of one page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/segment.h"

namespace turfo {
namespace {

// Times the display's drawing operations on a Graphics320 screen, with a bare memset of a page as
// the yardstick. Each benchmark works out how many pixels one iteration covers and passes that to
// pagePixelsPerSecond, so the rates can be compared across shapes of different size.
constexpr std::int64_t kPagePixels = kScreenWidth * kScreenHeight;

Display graphicsDisplay() {
  Display display;
  display.setScreen(ScreenMode::Graphics320);
  return display;
}

void pagePixelsPerSecond(benchmark::State& state, std::int64_t pixelsPerIteration) {
  state.SetItemsProcessed(state.iterations() * pixelsPerIteration);
}

void BM_MemsetPage(benchmark::State& state) {
  Page page{};
  int colour = 0;
  for ([[maybe_unused]] auto _ : state) {
    // The mask keeps the colour in 0..15 while changing it on every pass.
    std::memset(page.data(), colour++ & 15, page.size());
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
  pagePixelsPerSecond(state, kPagePixels);
}
BENCHMARK(BM_MemsetPage);

void BM_FilledBoxWholePage(benchmark::State& state) {
  Display display = graphicsDisplay();
  int colour = 0;
  for ([[maybe_unused]] auto _ : state) {
    display.drawLine({0, 0}, {319, 199}, colour++ & 15, LineShape::FilledBox);
    benchmark::ClobberMemory();
  }
  pagePixelsPerSecond(state, kPagePixels);
}
BENCHMARK(BM_FilledBoxWholePage);

// Segments fanning out from the centre past every fourth column of the top and bottom edges.
void BM_Segments(benchmark::State& state) {
  std::vector<Point> ends;
  // Columns run from -20 to 336 in steps of 4, giving 90 columns and 180 end points, all above or
  // below the screen, so every segment needs clipping.
  for (int x = -20; x < kScreenWidth + 20; x += 4) ends.insert(ends.end(), {{x, -10}, {x, 210}});
  std::int64_t pixelsPerFan = 0;
  for (const Point end : ends) {
    const std::optional<Segment> visible = clipSegment({160, 100}, end);
    if (!visible) continue;
    // A segment has one pixel per step along its longer axis, plus the starting one: from (160,
    // 100) to (160, 0) that is 1 + 100 = 101.
    pixelsPerFan += 1 + std::max(std::abs(visible->to.x - visible->from.x),
                                 std::abs(visible->to.y - visible->from.y));
  }
  Display display = graphicsDisplay();
  for ([[maybe_unused]] auto _ : state) {
    for (const Point end : ends) display.drawLine({160, 100}, end, 9, LineShape::Segment);
    benchmark::ClobberMemory();
  }
  pagePixelsPerSecond(state, pixelsPerFan);
}
BENCHMARK(BM_Segments);

void BM_Circles(benchmark::State& state) {
  Display display = graphicsDisplay();
  const auto radius = static_cast<float>(state.range(0));
  // Drawn once before timing so that the outline can be counted from the page. Pixels plotted more
  // than once, or left off the screen, are then not overcounted.
  display.drawCircle({160, 100}, radius, 14);
  const Page& page = display.page(0);
  const auto outline =
      std::count_if(page.begin(), page.end(), [](auto pixel) { return pixel != 0; });
  for ([[maybe_unused]] auto _ : state) {
    display.drawCircle({160, 100}, radius, 14);
    benchmark::ClobberMemory();
  }
  pagePixelsPerSecond(state, outline);
}
BENCHMARK(BM_Circles)->Arg(22)->Arg(70);

void BM_FloodFillWholePage(benchmark::State& state) {
  Display display = graphicsDisplay();
  int colour = 1;
  for ([[maybe_unused]] auto _ : state) {
    display.floodFill({160, 100}, colour, -1);
    // Cycles through 1..15 and back to 1, never repeating the previous colour. With border -1 the
    // fill colour is also the border, so a repeated colour would make the fill return at its seed
    // without painting.
    colour = colour % 15 + 1;
  }
  pagePixelsPerSecond(state, kPagePixels);
}
BENCHMARK(BM_FloodFillWholePage);

void BM_PrintTextLine(benchmark::State& state) {
  Display display = graphicsDisplay();
  const std::string line(40, 'W');
  for ([[maybe_unused]] auto _ : state) {
    // Printing moves the cursor, so it is put back to keep each pass on the same row.
    display.locate(12, 1);
    display.printText(line, false);
    benchmark::ClobberMemory();
  }
  // Forty characters of 8 x 8 pixels, as 320 / 40 and 200 / 25 give.
  pagePixelsPerSecond(state, 40 * 64);
}
BENCHMARK(BM_PrintTextLine);

}  // namespace
}  // namespace turfo

BENCHMARK_MAIN();
