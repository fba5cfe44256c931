// SPDX-License-Identifier: GPL-2.0-or-later
// The square wave the speaker is driven with.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "sound/sound_event.h"
#include "sound/tone_entry.h"
#include "support/time_units.h"

namespace turfo {

// The speaker's entries as a band-limited square wave at 1,193,180 / divisor Hz between the
// levels -1 and 1 (0 in silence), switched exactly at unit boundaries (unit n starts at sample
// firstSampleOfUnit(n, rate)); SpeakerSound shapes it into what is heard.
// Events are given in non-decreasing unit order, and an event must be given before any sample
// within kLookaheadSamples of its unit's first sample is rendered.
class SpeakerWave {
 public:
  // Renders from sample `firstSample` on (a wave that takes over part-way through a run is
  // given the events from one that lies at least kLookaheadSamples after it).
  explicit SpeakerWave(int sampleRate, std::int64_t firstSample = 0);
  ~SpeakerWave();
  SpeakerWave(SpeakerWave&&) noexcept;
  SpeakerWave& operator=(SpeakerWave&&) noexcept;

  static constexpr int kLookaheadSamples = 64;

  // `entry` starts at `unit` and sounds for entry.length units, then silence unless another
  // entry starts then.
  void start(Unit unit, const ToneEntry& entry);
  // Silence from `unit` on.
  void stop(Unit unit);
  // start() or stop(), as the event says.
  void apply(const SoundEvent& event);

  // Renders the next out.size() samples, continuing from the previous call.
  void render(std::span<double> out);
  // Moves on by `count` samples without rendering them; the samples after are those an
  // unbroken rendering gives. Costs a little for each edge in them.
  void skip(std::int64_t count);
  std::int64_t renderedSamples() const;
  int sampleRate() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace turfo
