// SPDX-License-Identifier: GPL-2.0-or-later
// The audio worklet's module: the project's square-wave synthesis behind a few plain functions.
// It runs inside the worklet with no JavaScript support code, so it uses no exceptions.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/live/sound_take_over.h"
#include "sound/square_wave.h"

namespace {

// The worklet renders 128 frames at a time; larger requests are served in several parts.
constexpr std::int64_t kLargestRender = 4096;
// The rates the synthesis supports; the page asks its audio context for one of them.
constexpr int kLowestRate = 8'000;
constexpr int kHighestRate = 384'000;
// The fields of a speaker change as the page hands them over: unit, kind (-1 for a stop),
// frequency, length.
constexpr std::size_t kChangeFields = 4;

std::optional<turfo::SquareWaveSynth> synth;
int rate = 0;
std::vector<float> rendered(static_cast<std::size_t>(kLargestRender));
std::vector<double> prelude;

turfo::SoundEvent changeAt(const double* fields) {
  if (fields[1] < 0) return {static_cast<turfo::Unit>(fields[0]), std::nullopt};
  return {static_cast<turfo::Unit>(fields[0]),
          turfo::ToneEntry{fields[1] == 0 ? turfo::EntryKind::Tone : turfo::EntryKind::Gap,
                           static_cast<std::uint16_t>(fields[2]),
                           static_cast<std::uint16_t>(fields[3])}};
}

}  // namespace

extern "C" {

// The synthesis will run at `sampleRate`; false for a rate it cannot serve. It sounds once
// it has taken over.
[[clang::export_name("turfo_synth_open")]] bool turfo_synth_open(int sampleRate) {
  if (sampleRate < kLowestRate || sampleRate > kHighestRate) return false;
  rate = sampleRate;
  return true;
}

// Where the page writes the `count` changes of a take-over's prelude.
[[clang::export_name("turfo_synth_prelude")]] double* turfo_synth_prelude(int count) {
  prelude.assign(static_cast<std::size_t>(std::max(count, 0)) * kChangeFields, 0.0);
  return prelude.data();
}

// A synthesis that sounds from `unit` on as an unbroken run would, from the prelude written
// last; it renders from that unit's first sample.
[[clang::export_name("turfo_synth_take_over")]] void turfo_synth_take_over(double unit) {
  std::vector<turfo::SoundEvent> changes;
  changes.reserve(prelude.size() / kChangeFields);
  for (std::size_t at = 0; at < prelude.size(); at += kChangeFields) {
    changes.push_back(changeAt(&prelude[at]));
  }
  synth.emplace(turfo::synthTakingOver(rate, static_cast<turfo::Unit>(unit), changes));
}

// The player started an entry of `kind` (0 tone, 1 gap, -1 a stop of everything) at `unit`.
[[clang::export_name("turfo_synth_change")]] void turfo_synth_change(double unit, int kind,
                                                                     int frequency, int length) {
  const double fields[kChangeFields] = {
      unit, static_cast<double>(kind), static_cast<double>(frequency), static_cast<double>(length)};
  synth->apply(changeAt(fields));
}

// The samples the synthesis can render once every change before `completeBefore` is known:
// never closer to that unit than it looks ahead, so no change can come too late.
[[clang::export_name("turfo_synth_ready_until")]] double turfo_synth_ready_until(
    double completeBefore) {
  const std::int64_t limit =
      turfo::firstSampleOfUnit(static_cast<turfo::Unit>(completeBefore), rate) -
      turfo::SquareWaveSynth::kLookaheadSamples;
  return static_cast<double>(std::max(limit, synth->renderedSamples()));
}

// Renders what is ready of the next `frames` samples (at most 4096). Returns how many; they
// are at turfo_synth_samples().
[[clang::export_name("turfo_synth_render")]] int turfo_synth_render(double completeBefore,
                                                                    int frames) {
  const auto limit = static_cast<std::int64_t>(turfo_synth_ready_until(completeBefore));
  const std::int64_t wanted = std::min<std::int64_t>(frames, kLargestRender);
  const std::int64_t ready = std::clamp<std::int64_t>(limit - synth->renderedSamples(), 0, wanted);
  synth->render(std::span<float>(rendered.data(), static_cast<std::size_t>(ready)));
  return static_cast<int>(ready);
}

[[clang::export_name("turfo_synth_rendered")]] double turfo_synth_rendered() {
  return static_cast<double>(synth->renderedSamples());
}

[[clang::export_name("turfo_synth_samples")]] const float* turfo_synth_samples() {
  return rendered.data();
}

}  // extern "C"
