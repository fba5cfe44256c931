// SPDX-License-Identifier: GPL-2.0-or-later
// The square-wave synthesis that turns speaker changes into audio samples.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "sound/sound_event.h"
#include "sound/tone_entry.h"
#include "support/time_units.h"

namespace turfo {

// Turns the speaker's entries into audio the same way for every host: a band-limited square
// wave at 1,193,180 / divisor Hz, switched exactly at unit boundaries (unit n starts at sample
// firstSampleOfUnit(n, rate)), shaped like a small speaker, peak about -12 dBFS.
// Events are given in non-decreasing unit order, and an event must be given before any sample
// within kLookaheadSamples of its unit's first sample is rendered.
class SquareWaveSynth {
 public:
  // Renders from sample `firstSample` on (a synthesis that takes over part-way through a run
  // is given the events from one that lies at least kLookaheadSamples after it).
  explicit SquareWaveSynth(int sampleRate, std::int64_t firstSample = 0);
  ~SquareWaveSynth();
  SquareWaveSynth(SquareWaveSynth&&) noexcept;
  SquareWaveSynth& operator=(SquareWaveSynth&&) noexcept;

  static constexpr int kLookaheadSamples = 64;

  // `entry` starts at `unit` and sounds for entry.length units, then silence unless another
  // entry starts then.
  void start(Unit unit, const ToneEntry& entry);
  // Silence from `unit` on.
  void stop(Unit unit);
  // start() or stop(), as the event says.
  void apply(const SoundEvent& event);

  // Renders the next out.size() samples, continuing from the previous call.
  void render(std::span<float> out);
  std::int64_t renderedSamples() const;
  int sampleRate() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace turfo
