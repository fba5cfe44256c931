// SPDX-License-Identifier: GPL-2.0-or-later
// How fast the whole show simulates with no output, and how many times faster than it plays.

#include <benchmark/benchmark.h>

#include <memory>

#include "show/show.h"
#include "sound/host.h"
#include "support/time_units.h"

namespace turfo {
namespace {

// Plays the whole show on a silent host; returns its length in units.
Unit playSilently() {
  // The display's eight pages are about half a megabyte: on the heap, not the stack.
  auto display = std::make_unique<Display>();
  KeyBuffer keys;
  SilentHost host;
  Show show(*display, keys, host);
  return show.runShow().unit;
}

void BM_WholeShowSilent(benchmark::State& state) {
  Unit length = 0;
  for ([[maybe_unused]] auto _ : state) {
    length = playSilently();
    benchmark::DoNotOptimize(length);
  }
  // Reported as a rate, show seconds per second of simulation: how many times faster than
  // real time the show simulates.
  state.counters["show_seconds"] = benchmark::Counter(
      static_cast<double>(length) / kUnitsPerSecond, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["show_units"] = static_cast<double>(length);
}
BENCHMARK(BM_WholeShowSilent)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace turfo

BENCHMARK_MAIN();
