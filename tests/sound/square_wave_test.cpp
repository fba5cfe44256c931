// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <vector>

namespace turfo {
namespace {

// These tests render the speaker synth into sample vectors and judge the result in two ways.
// Spectrum and level checks measure a long steady tone once the filters have settled. The others
// compare renderings of one event list that differ in block size, in how early events are given or
// in where the synth starts. Events are placed in show units and samples counted from the start of
// the sound, with firstSampleOfUnit converting between them. A synth keeps its state from one
// render call to the next, so each comparison needs a fresh one.
constexpr int kRate = 48'000;
constexpr std::size_t kSpectrumSize = 65'536;  // about 1.4 s at 48 kHz
constexpr std::size_t kSettle = 4'800;         // 0.1 s for the filters to settle
// A bin is about 0.73 Hz wide, which sets how finely a pitch can be told apart.
constexpr double kBinHz = static_cast<double>(kRate) / kSpectrumSize;

ToneEntry tone(int frequency, int length) {
  return {EntryKind::Tone, static_cast<std::uint16_t>(frequency),
          static_cast<std::uint16_t>(length)};
}

double pitchOf(int frequency) {
  // The inner division is done in whole numbers, as the timer divides its clock by a whole count.
  // The true pitch is therefore the requested one or slightly above it, and the tests must compare
  // with that. The frequency must not be 0.
  return static_cast<double>(kTimerClockHz) / static_cast<double>(kTimerClockHz / frequency);
}

std::vector<float> render(SquareWaveSynth& synth, std::size_t count) {
  std::vector<float> out(count);
  synth.render(out);
  return out;
}

// The steady part of a long tone of `frequency`.
std::vector<float> steadyTone(int frequency) {
  SquareWaveSynth synth(kRate);
  // The entry lasts well over a minute, so its end never comes into the 70,336 samples rendered
  // here.
  synth.start(0, tone(frequency, 65'535));
  // This output is thrown away; the call only moves the synth past its start-up transient.
  render(synth, kSettle);
  return render(synth, kSpectrumSize);
}

double toDecibels(double ratio) {
  // The factor of 20 is for amplitudes, not powers: a ratio of 0.001 gives -60. A ratio of 0 gives
  // minus infinity.
  return 20.0 * std::log10(ratio);
}

double rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (const float s : samples) sum += static_cast<double>(s) * s;
  // There must be at least one sample, since an empty vector would divide 0 by 0.
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Magnitudes of the Blackman-Harris windowed spectrum, bins 0 to size / 2.
std::vector<double> spectrum(const std::vector<float>& samples) {
  // The size must be a power of two, because the transform below halves it down to single samples.
  // kSpectrumSize is 2 to the 16th.
  const std::size_t n = samples.size();
  std::vector<std::complex<double>> data(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    const double window =
        0.35875 - 0.48829 * std::cos(w) + 0.14128 * std::cos(2 * w) - 0.01168 * std::cos(3 * w);
    data[i] = window * samples[i];
  }
  // This puts the samples in bit-reversed order by counting j upwards from its top bit. For n = 8,
  // j runs 4, 2, 6, 1, 5, 3, 7 while i runs 1 to 7. Swapping only when i is less than j exchanges
  // each pair once: 1 with 4 and 3 with 6.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  // Each pass joins neighbouring transforms of half the length into one of the full length, so the
  // passes must go from short to long.
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
    const std::complex<double> unit(std::cos(angle), std::sin(angle));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> twiddle(1.0, 0.0);
      for (std::size_t k = 0; k < length / 2; ++k) {
        // Both inputs are read before either is overwritten, which lets the transform work in
        // place.
        const std::complex<double> even = data[start + k];
        const std::complex<double> odd = data[start + k + length / 2] * twiddle;
        data[start + k] = even + odd;
        data[start + k + length / 2] = even - odd;
        twiddle *= unit;
      }
    }
  }
  // The input is real, so the upper half of the spectrum mirrors the lower and can be left out.
  // The magnitudes are not scaled by n, which is enough for comparing them with each other.
  std::vector<double> magnitude(n / 2 + 1);
  for (std::size_t i = 0; i < magnitude.size(); ++i) magnitude[i] = std::abs(data[i]);
  return magnitude;
}

struct SpectrumReport {
  double fundamental = 0.0;
  double strongestOther = 0.0;  // the largest component below 15 kHz away from all harmonics
  double strongestBinHz = 0.0;  // where the spectrum below 15 kHz peaks
};

SpectrumReport analyse(int frequency) {
  constexpr double kTopHz = 15'000.0;
  constexpr double kNearBins = 6.0;  // the window's main lobe plus a margin
  const double pitch = pitchOf(frequency);
  const std::vector<double> magnitude = spectrum(steadyTone(frequency));
  SpectrumReport report;
  double strongest = 0.0;
  for (std::size_t bin = 0; static_cast<double>(bin) * kBinHz < kTopHz; ++bin) {
    const double hz = static_cast<double>(bin) * kBinHz;
    // Each bin is assigned to its nearest harmonic. The lower bound of 1 means that bins near 0 Hz
    // are measured against the fundamental, so a constant offset counts as a stray component and
    // not as a harmonic.
    const double harmonic = std::max(1.0, std::round(hz / pitch));
    const double binsFromHarmonic = std::abs(hz - harmonic * pitch) / kBinHz;
    if (magnitude[bin] > strongest) {
      strongest = magnitude[bin];
      report.strongestBinHz = hz;
    }
    // Bins close to a higher harmonic fall through both branches and are ignored. For a pitch of
    // 1000 Hz, a bin at 2600 Hz belongs to the third harmonic but lies some 546 bins away from it,
    // so it counts as stray. Even at 37 Hz the harmonics are about 50 bins apart, which leaves
    // room between them.
    if (harmonic == 1.0 && binsFromHarmonic <= kNearBins) {
      report.fundamental = std::max(report.fundamental, magnitude[bin]);
    } else if (binsFromHarmonic > kNearBins) {
      report.strongestOther = std::max(report.strongestOther, magnitude[bin]);
    }
  }
  return report;
}

// Every pitch class the show plays: engine and siren tones, notes, spray tones, its top note.
class SquareWavePurity : public testing::TestWithParam<int> {};

TEST_P(SquareWavePurity, NothingButHarmonicsWithinSixtyDecibels) {
  const SpectrumReport report = analyse(GetParam());
  // A square wave sampled without band limiting folds its harmonics above half the sample rate
  // back to places between the true ones, where they would show up here. The limit is a thousandth
  // of the fundamental's amplitude.
  EXPECT_LE(toDecibels(report.strongestOther / report.fundamental), -60.0);
}

INSTANTIATE_TEST_SUITE_P(ShowPitches, SquareWavePurity,
                         testing::Values(37, 50, 262, 440, 1000, 2000, 3500, 4186, 5000));

TEST(SquareWave, PeaksAtThePitchItself) {
  for (const int frequency : {262, 440, 1000, 3500}) {
    EXPECT_NEAR(analyse(frequency).strongestBinHz, pitchOf(frequency), kBinHz) << frequency;
  }
}

TEST(SquareWave, OneKilohertzPeaksAtMinusTwelveDecibels) {
  const std::vector<float> samples = steadyTone(1000);
  // The comparison is by absolute value, so a negative peak counts as well.
  const float peak = std::abs(*std::max_element(
      samples.begin(), samples.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
  // -12 dB is an amplitude of about 0.25, and the tolerance admits roughly 0.21 to 0.30.
  EXPECT_NEAR(toDecibels(peak), -12.0, 1.5);
}

TEST(SquareWave, PauseAndNoiseTonesStayThirtyDecibelsBelowANote) {
  const double note = rms(steadyTone(1000));
  for (const int frequency : {16'000, 16'170, 19'000}) {
    EXPECT_LE(toDecibels(rms(steadyTone(frequency)) / note), -30.0) << frequency;
  }
}

// One event for the synth: an entry starting, or (without an entry) a stop.
struct Event {
  Unit unit;
  std::optional<ToneEntry> entry;
};

void give(SquareWaveSynth& synth, const Event& event) {
  if (event.entry) {
    synth.start(event.unit, *event.entry);
  } else {
    synth.stop(event.unit);
  }
}

std::vector<float> renderAllKnown(const std::vector<Event>& events, std::size_t count) {
  SquareWaveSynth synth(kRate);
  // Every event is known before the first sample is rendered, which makes this the reference for
  // the other ways of feeding the synth.
  for (const Event& event : events) give(synth, event);
  return render(synth, count);
}

// Gives each event only just before the lookahead margin of its unit is rendered.
std::vector<float> renderJustInTime(const std::vector<Event>& events, std::size_t count) {
  SquareWaveSynth synth(kRate);
  std::vector<float> out;
  auto append = [&](std::int64_t until) {
    // The target is an absolute sample position. For an event at unit 0 it is negative, and
    // without the clamp the cast below would turn it into an enormous count.
    const std::int64_t missing = std::max<std::int64_t>(0, until - synth.renderedSamples());
    const std::vector<float> part = render(synth, static_cast<std::size_t>(missing));
    out.insert(out.end(), part.begin(), part.end());
  };
  for (const Event& event : events) {
    // A sample can depend on events up to the lookahead ahead of it, so rendering has to stop that
    // far before the event's first sample until the event is given.
    append(firstSampleOfUnit(event.unit, kRate) - SquareWaveSynth::kLookaheadSamples);
    give(synth, event);
  }
  append(static_cast<std::int64_t>(count));
  return out;
}

// The next `count` samples, asked for `block` samples at a time.
std::vector<float> renderInBlocks(SquareWaveSynth& synth, std::size_t count, std::size_t block) {
  std::vector<float> samples;
  while (samples.size() < count) {
    // The last block is cut to what is left, so the total is exact. A block of 0 would never
    // finish.
    const std::vector<float> part = render(synth, std::min(block, count - samples.size()));
    samples.insert(samples.end(), part.begin(), part.end());
  }
  return samples;
}

// Tone, silence, the same tone, another tone, a pause tone, a rest and a tone cut short.
const std::vector<Event> kMixedEvents{
    {0, tone(1000, 200)},     {200, ToneEntry{EntryKind::Gap, 0, 60}},
    {260, tone(1000, 140)},   {400, tone(440, 200)},
    {600, tone(19'000, 33)},  {633, tone(0, 20)},
    {653, tone(3500, 1'000)}, {700, std::nullopt}};
// The stop at unit 700 falls somewhat before sample 60,000, so the dying away after it is compared
// too.
constexpr std::size_t kMixedSamples = 70'000;

TEST(SquareWave, SameSamplesWhateverTheBlockSize) {
  const std::vector<float> reference = renderAllKnown(kMixedEvents, kMixedSamples);
  // A block of 1 puts a call boundary at every sample, and 7 does not divide the total, so its
  // last block is a short one. The samples must be equal, not just close.
  for (const std::size_t block : std::vector<std::size_t>{1, 7, 512, 1000}) {
    SquareWaveSynth synth(kRate);
    for (const Event& event : kMixedEvents) give(synth, event);
    EXPECT_EQ(renderInBlocks(synth, kMixedSamples, block), reference) << "blocks of " << block;
    EXPECT_EQ(synth.renderedSamples(), static_cast<std::int64_t>(kMixedSamples));
  }
}

// Entries too short for their low pitch keep the wave high for seconds, as the show's clicks
// do; the speaker settles into repeating itself there, and what it repeats is what it would
// have computed, however the samples are asked for.
TEST(SquareWave, AHeldWaveSoundsTheSameWhateverTheBlockSize) {
  std::vector<Event> events;
  Unit unit = 0;
  for (int stretch = 0; stretch < 3; ++stretch) {
    // Three units last about 5 ms, while half a period at the highest pitch used, 69 Hz, takes
    // about 7 ms. Each entry is therefore replaced before its wave would fall.
    for (int i = 0; i < 800; ++i, unit += 3)
      events.push_back({unit, tone(40 + (i + stretch) % 30, 3)});
    // An ordinary tone of 440, 740 or 1040 Hz breaks each hold, so the synth has to leave the
    // repeating state and enter it again.
    events.push_back({unit, tone(440 + 300 * stretch, 150)});
    unit += 150;
  }
  const auto count = static_cast<std::size_t>(firstSampleOfUnit(unit + 100, kRate));
  const std::vector<float> reference = renderAllKnown(events, count);
  for (const std::size_t block : std::vector<std::size_t>{1, 100, 4'097, 50'000}) {
    SquareWaveSynth synth(kRate);
    for (const Event& event : events) give(synth, event);
    EXPECT_EQ(renderInBlocks(synth, count, block), reference) << "blocks of " << block;
  }
}

TEST(SquareWave, EventsGivenJustInTimeSoundTheSame) {
  EXPECT_EQ(renderJustInTime(kMixedEvents, kMixedSamples),
            renderAllKnown(kMixedEvents, kMixedSamples));
}

TEST(SquareWave, ManyEventsQueuedAheadSoundAsWhenGivenOneByOne) {
  constexpr int kEntries = 1'000;  // far more than the synth holds before it grows
  std::vector<Event> events;
  Unit unit = 0;
  for (int i = 0; i < kEntries; ++i) {
    // Every third entry is a rest and the others range up to 2013 Hz, with lengths of 3 to 6
    // units. Entry 4, for example, is 348 Hz for 3 units.
    events.push_back({unit, tone(i % 3 == 0 ? 0 : 200 + 37 * (i % 50), 3 + i % 4)});
    // Each entry starts where the one before ends, so there are no gaps between them.
    unit += events.back().entry->length;
  }
  const auto total = static_cast<std::size_t>(firstSampleOfUnit(unit + 100, kRate));
  EXPECT_EQ(renderJustInTime(events, total), renderAllKnown(events, total));
}

double largestStep(const std::vector<float>& samples, std::int64_t from, std::int64_t to) {
  double largest = 0.0;
  // Each sample is compared with the one before it, so index 0 has to be skipped. The boundary at
  // unit 0 asks for a range starting at -48.
  for (auto i = std::max<std::int64_t>(from, 1); i < to; ++i) {
    largest = std::max(largest, std::abs(static_cast<double>(samples[i]) - samples[i - 1]));
  }
  return largest;
}

TEST(SquareWave, NoClickAtEntryBoundaries) {
  const std::vector<float> samples = renderAllKnown(kMixedEvents, kMixedSamples);
  constexpr std::int64_t kNear = 48;
  std::vector<Unit> boundaries;
  for (const Event& event : kMixedEvents) boundaries.push_back(event.unit);
  double ownEdges = 0.0;  // the largest step anywhere away from the boundaries
  for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
    // The margin of 48 samples, 1 ms, on both sides keeps the boundaries' own steps out of the
    // yardstick they are measured against.
    ownEdges =
        std::max(ownEdges, largestStep(samples, firstSampleOfUnit(boundaries[i], kRate) + kNear,
                                       firstSampleOfUnit(boundaries[i + 1], kRate) - kNear));
  }
  // If the tones were silent, every step would be 0 and the comparison below would pass without
  // testing anything.
  ASSERT_GT(ownEdges, 0.01);
  for (const Unit boundary : boundaries) {
    const std::int64_t at = firstSampleOfUnit(boundary, kRate);
    EXPECT_LE(largestStep(samples, at - kNear, at + kNear), 1.1 * ownEdges) << "unit " << boundary;
  }
}

TEST(SquareWave, SilenceSettlesToExactZero) {
  const std::vector<float> samples = renderAllKnown(kMixedEvents, 96'000);
  // The tone must still be sounding just before the stop, or the silence after it would prove
  // nothing.
  EXPECT_NE(samples[static_cast<std::size_t>(firstSampleOfUnit(699, kRate))], 0.0F);
  // Half a second is allowed for the filters to die down. After that the samples must be exactly
  // zero, with no tolerance.
  const auto settled = samples.begin() + firstSampleOfUnit(700, kRate) + kRate / 2;
  EXPECT_TRUE(std::all_of(settled, samples.end(), [](float s) { return s == 0.0F; }));
}

TEST(SquareWave, NothingSoundsBeforeAToneStarts) {
  SquareWaveSynth synth(kRate);
  // The start lies more than four minutes in, so this also covers a long silence before the first
  // edge.
  synth.start(150'000, tone(440, 10));
  const auto start = firstSampleOfUnit(150'000, kRate);
  const std::vector<float> samples = render(synth, static_cast<std::size_t>(start + 100));
  // The smoothed edge begins slightly before its nominal sample, so the silence is only required
  // up to half the lookahead ahead of it.
  const auto beforeEdge = samples.begin() + start - SquareWaveSynth::kLookaheadSamples / 2;
  EXPECT_TRUE(std::all_of(samples.begin(), beforeEdge, [](float s) { return s == 0.0F; }));
  EXPECT_GT(std::abs(samples[static_cast<std::size_t>(start + 20)]), 0.1F);
}

TEST(SquareWave, EntryEndsAfterItsLengthOrWhenStopped) {
  SquareWaveSynth byLength(kRate);
  byLength.start(0, tone(440, 100));
  SquareWaveSynth byStop(kRate);
  byStop.start(0, tone(440, 1000));
  // Unit 100 is the first one after a 100-unit entry that started at 0, so both synths fall silent
  // at the same point.
  byStop.stop(100);
  EXPECT_EQ(render(byLength, 30'000), render(byStop, 30'000));
}

TEST(SquareWave, ALaterEntryOverridesTheEndOfAnEarlierOne) {
  SquareWaveSynth synth(kRate);
  synth.start(0, tone(440, 100));
  synth.start(50, tone(1000, 100));
  const std::vector<float> samples = render(synth, 30'000);
  // Units 110 to 140 lie after the first entry's end at 100 but within the second, which lasts
  // until 150. If the old end still applied, this stretch would be almost silent.
  const auto from = samples.begin() + firstSampleOfUnit(110, kRate);
  const auto to = samples.begin() + firstSampleOfUnit(140, kRate);
  EXPECT_GT(rms(std::vector<float>(from, to)), 0.1);
}

TEST(SquareWave, AnEventGivenTooLateSoundsAtOnce) {
  SquareWaveSynth synth(kRate);
  render(synth, 10'000);
  // By now rendering has reached about unit 121, past the whole entry. It is heard only because
  // its start is moved up to the present and its length is not counted from unit 0.
  synth.start(0, tone(1000, 100));
  const std::vector<float> samples = render(synth, 1'000);
  EXPECT_GT(rms(samples), 0.1);
}

TEST(SquareWave, RefusesUnusableSampleRates) {
  EXPECT_THROW(SquareWaveSynth(0), std::invalid_argument);
  EXPECT_THROW(SquareWaveSynth(-48'000), std::invalid_argument);
  EXPECT_NO_THROW(SquareWaveSynth(44'100));
}

// A synthesis that takes over part-way, given the events from one on, sounds as the unbroken
// run does once the filters have forgotten what it was not given.
TEST(SquareWave, TakingOverPartWaySoundsAsTheUnbrokenRun) {
  const std::vector<SoundEvent> events = {
      {10, tone(440, 300)}, {310, tone(1000, 150)}, {460, tone(220, 400)},
      {860, std::nullopt},  {900, tone(3000, 300)}, {1200, tone(150, 500)},
  };
  const std::int64_t total = firstSampleOfUnit(1700, kRate);
  SquareWaveSynth whole(kRate);
  for (const SoundEvent& event : events) whole.apply(event);
  const std::vector<float> reference = render(whole, static_cast<std::size_t>(total));

  // From the change at unit 460 on; half a second (292 units) later all is as before.
  const std::int64_t from = firstSampleOfUnit(460, kRate) - SquareWaveSynth::kLookaheadSamples;
  SquareWaveSynth takeover(kRate, from);
  for (const SoundEvent& event : events) {
    if (event.unit >= 460) takeover.apply(event);
  }
  // The count of rendered samples is a position in the whole sound, so it begins at the takeover
  // point and not at 0.
  EXPECT_EQ(takeover.renderedSamples(), from);
  const std::vector<float> part = render(takeover, static_cast<std::size_t>(total - from));
  const std::int64_t settled = firstSampleOfUnit(460 + 292, kRate);
  for (std::int64_t i = settled; i < total; ++i) {
    // The filters' memory of the missing events fades but need not vanish, so the samples are
    // compared within a tolerance and not for equality. The part begins at the takeover point,
    // hence the shifted index.
    ASSERT_NEAR(part[static_cast<std::size_t>(i - from)], reference[static_cast<std::size_t>(i)],
                1e-6)
        << "sample " << i;
  }
}

}  // namespace
}  // namespace turfo
