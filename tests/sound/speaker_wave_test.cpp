// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/speaker_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace turfo {
namespace {

constexpr int kRate = 48'000;

ToneEntry tone(int frequency, int length) {
  return {EntryKind::Tone, static_cast<std::uint16_t>(frequency),
          static_cast<std::uint16_t>(length)};
}

std::vector<double> render(SpeakerWave& wave, std::int64_t count) {
  std::vector<double> out(static_cast<std::size_t>(count));
  wave.render(out);
  return out;
}

// Between its edges, a 20 Hz wave (1,200 samples a half period) stays exactly at its level:
// nothing of a step lands away from it, not even the part before the first sample.
TEST(SpeakerWave, HoldsItsLevelExactlyBetweenEdges) {
  SpeakerWave wave(kRate);
  wave.start(0, tone(20, 100));
  const std::vector<double> samples = render(wave, 2'400);
  for (std::size_t i = 17; i < 1'184; ++i) ASSERT_EQ(samples[i], 1.0) << "sample " << i;
  for (std::size_t i = 1'217; i < 2'384; ++i) ASSERT_EQ(samples[i], -1.0) << "sample " << i;
}

// A tone, a run of 19 kHz edges, silence, a rest and tones of many edges.
const std::vector<SoundEvent> kMixedEvents = {
    {0, tone(1000, 200)},  {200, tone(19'000, 33)}, {233, std::nullopt},
    {260, tone(440, 300)}, {560, tone(0, 20)},      {580, tone(3500, 400)},
};

// A wave started part-way and given every event renders what the unbroken one renders from
// there on, sample for sample, so that parts of one sound can be rendered apart.
TEST(SpeakerWave, StartedPartWayItRendersTheUnbrokenRunsSamples) {
  const std::int64_t total = firstSampleOfUnit(1'000, kRate);
  SpeakerWave whole(kRate);
  for (const SoundEvent& event : kMixedEvents) whole.apply(event);
  const std::vector<double> reference = render(whole, total);

  // At the very start, inside the first step's reach, on an entry boundary, and within a run
  // of 19 kHz edges.
  for (const std::int64_t from : {std::int64_t{1}, std::int64_t{9}, firstSampleOfUnit(260, kRate),
                                  firstSampleOfUnit(210, kRate) + 3}) {
    SpeakerWave part(kRate, from);
    for (const SoundEvent& event : kMixedEvents) part.apply(event);
    const std::vector<double> samples = render(part, total - from);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), reference.begin() + from))
        << "from sample " << from;
  }
}

// Skipping samples, few or many, at an edge or between them, leaves the samples after as they
// are in the unbroken rendering.
TEST(SpeakerWave, SkippedSamplesLeaveTheRestAsRendered) {
  const std::int64_t total = firstSampleOfUnit(1'000, kRate);
  SpeakerWave whole(kRate);
  for (const SoundEvent& event : kMixedEvents) whole.apply(event);
  const std::vector<double> reference = render(whole, total);

  SpeakerWave skipping(kRate);
  for (const SoundEvent& event : kMixedEvents) skipping.apply(event);
  std::int64_t at = 0;
  for (const std::int64_t skip : {1, 7, 300, 20'000, 31, 4'000}) {
    skipping.skip(skip);
    at += skip;
    const std::vector<double> samples = render(skipping, 1'000);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), reference.begin() + at))
        << "after skipping to " << at;
    at += 1'000;
  }
}

}  // namespace
}  // namespace turfo
