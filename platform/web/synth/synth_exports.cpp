// SPDX-License-Identifier: GPL-2.0-or-later
// The audio worklet's module: the project's square-wave synthesis behind a few plain functions.
// It runs inside the worklet with no JavaScript support code, so it uses no exceptions.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sound/square_wave.h"

namespace {

// The worklet renders 128 frames at a time; larger requests are served in several parts.
constexpr std::int64_t kLargestRender = 4096;
// The rates the synthesis supports; the page asks its audio context for one of them.
constexpr int kLowestRate = 8'000;
constexpr int kHighestRate = 384'000;

std::optional<turfo::SquareWaveSynth> synth;
std::vector<float> rendered(static_cast<std::size_t>(kLargestRender));

}  // namespace

extern "C" {

// A fresh synthesis at `sampleRate`, silent and at sample 0; false for a rate it cannot serve.
[[clang::export_name("turfo_synth_open")]] bool turfo_synth_open(int sampleRate) {
  if (sampleRate < kLowestRate || sampleRate > kHighestRate) return false;
  synth.emplace(sampleRate);
  return true;
}

// The player started an entry of `kind` (0 tone, 1 gap) at `unit`.
[[clang::export_name("turfo_synth_start")]] void turfo_synth_start(double unit, int kind,
                                                                   int frequency, int length) {
  const turfo::ToneEntry entry{kind == 0 ? turfo::EntryKind::Tone : turfo::EntryKind::Gap,
                               static_cast<std::uint16_t>(frequency),
                               static_cast<std::uint16_t>(length)};
  synth->start(static_cast<turfo::Unit>(unit), entry);
}

// Everything sounding stopped at `unit`.
[[clang::export_name("turfo_synth_stop")]] void turfo_synth_stop(double unit) {
  synth->stop(static_cast<turfo::Unit>(unit));
}

// Renders what is ready of the next `frames` samples (at most 4096) once every change before
// `completeBefore` is known: never closer to that unit than the synthesis looks ahead, so no
// change can come too late. Returns how many; they are at turfo_synth_samples().
[[clang::export_name("turfo_synth_render")]] int turfo_synth_render(double completeBefore,
                                                                    int frames) {
  const std::int64_t limit =
      turfo::firstSampleOfUnit(static_cast<turfo::Unit>(completeBefore), synth->sampleRate()) -
      turfo::SquareWaveSynth::kLookaheadSamples;
  const std::int64_t wanted = std::min<std::int64_t>(frames, kLargestRender);
  const std::int64_t ready = std::clamp<std::int64_t>(limit - synth->renderedSamples(), 0, wanted);
  synth->render(std::span<float>(rendered.data(), static_cast<std::size_t>(ready)));
  return static_cast<int>(ready);
}

[[clang::export_name("turfo_synth_samples")]] const float* turfo_synth_samples() {
  return rendered.data();
}

}  // extern "C"
