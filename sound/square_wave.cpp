// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/square_wave.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound/private/band_limited_step.h"
#include "sound/private/speaker_changes.h"
#include "sound/private/speaker_filter.h"

namespace turfo {

// Conventions of the wave:
// - Times are counted in half timer cycles, so that every edge falls on a whole number: edge k
//   of an entry that starts at time S lies at S + k * divisor, computed from k, never summed.
// - Every entry restarts the wave at its start boundary, high first: its first edge goes to
//   the high level (no edge if the wave is already high), the following ones alternate low and
//   high. Silence is level 0, reached by a band-limited edge like any other.
// - A time maps to the exact real sample position time * rate / (2 * 1,193,180); sample n
//   takes the new level from n = floor(position) + 1 on, and the band-limited step's
//   residuals smooth the change around it.
namespace {

constexpr std::int64_t kHalfCyclesPerUnit = 2 * kTimerCyclesPerUnit;
constexpr std::int64_t kHalfCyclesPerSecond = 2 * kTimerClockHz;
constexpr int kMinSampleRate = 8'000;
constexpr int kMaxSampleRate = 384'000;
// Units beyond this would overflow time * rate; nothing of the show comes near it.
constexpr Unit kLastUnit =
    std::numeric_limits<std::int64_t>::max() / 4 / (kHalfCyclesPerUnit * kMaxSampleRate);
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

constexpr int kHalfWidth = BandLimitedStep::kHalfWidth;
// Samples rendered per pass: the ring below must hold one pass plus a step's width.
constexpr int kChunk = 256;
constexpr std::size_t kRingSize = 512;
constexpr std::size_t kRingMask = kRingSize - 1;
static_assert(kChunk + 2 * kHalfWidth <= static_cast<int>(kRingSize));
static_assert(kHalfWidth < SquareWaveSynth::kLookaheadSamples);
// Brings the filtered square wave of a 1 kHz tone to a peak of -12 dBFS.
constexpr double kOutputGain = 0.181;

std::int64_t ceilDiv(std::int64_t numerator, std::int64_t denominator) {
  return (numerator + denominator - 1) / denominator;
}

Unit clampedUnit(Unit unit) {
  return std::clamp<Unit>(unit, 0, kLastUnit);
}
std::int64_t unitTime(Unit unit) {
  return clampedUnit(unit) * kHalfCyclesPerUnit;
}

}  // namespace

struct SquareWaveSynth::State {
  explicit State(int rate)
      : sampleRate(rate), residual(kRingSize, 0.0), levelChange(kRingSize, 0), filter(rate) {}

  // Queues `change` and returns the time at which it will take effect.
  std::int64_t push(SpeakerChange change);
  // Lays down every edge that reaches sample `lastSample`.
  void generateEdgesUpTo(std::int64_t lastSample);
  void addEdge(std::int64_t time, int level);
  void renderChunk(std::span<float> out);

  int sampleRate;
  std::int64_t rendered = 0;
  SpeakerChangeQueue changes;

  // The entry whose edges are being laid down.
  std::int64_t entryStart = 0;
  std::int64_t divisor = 0;
  std::int64_t nextEdge = 0;
  int edgeLevel = 0;            // the level after the last edge laid down
  std::int64_t edgesUntil = 0;  // every edge before this time is laid down

  // Per sample of the ring: the band-limited residuals and the level changes that land there.
  std::vector<double> residual;
  std::vector<int> levelChange;
  int level = 0;  // the ideal wave's level at the next sample
  SpeakerFilter filter;
  // Taken here so that the shared table is built before the first render, not inside it.
  const BandLimitedStep& steps = BandLimitedStep::table();
  BandLimitedStep::Residuals scratch{};
};

std::int64_t SquareWaveSynth::State::push(SpeakerChange change) {
  while (!changes.empty() && changes.back().entryEnd && changes.back().time >= change.time) {
    changes.popBack();
  }
  // A change given too late to be heard in time is heard as soon as it still can be.
  change.time = std::max(change.time, edgesUntil);
  if (!changes.empty()) change.time = std::max(change.time, changes.back().time);
  changes.pushBack(change);
  return change.time;
}

void SquareWaveSynth::State::generateEdgesUpTo(std::int64_t lastSample) {
  // An edge reaches sample n when floor(position) + 1 - kHalfWidth <= n.
  const std::int64_t limit = ceilDiv((lastSample + kHalfWidth) * kHalfCyclesPerSecond, sampleRate);
  for (;;) {
    const std::int64_t nextChange = changes.empty() ? kNever : changes.front().time;
    const std::int64_t end = std::min(nextChange, limit);
    if (divisor != 0) {
      for (; entryStart + nextEdge * divisor < end; ++nextEdge) {
        addEdge(entryStart + nextEdge * divisor, nextEdge % 2 == 0 ? 1 : -1);
      }
    }
    if (nextChange >= limit) break;
    entryStart = nextChange;
    divisor = changes.front().divisor;
    nextEdge = 0;
    changes.popFront();
    if (divisor == 0) addEdge(entryStart, 0);
  }
  edgesUntil = std::max(edgesUntil, limit);
}

void SquareWaveSynth::State::addEdge(std::int64_t time, int newLevel) {
  const int delta = newLevel - edgeLevel;
  if (delta == 0) return;
  edgeLevel = newLevel;
  const std::int64_t position = time * sampleRate;
  const std::int64_t sample = position / kHalfCyclesPerSecond;
  const double fraction = static_cast<double>(position % kHalfCyclesPerSecond) /
                          static_cast<double>(kHalfCyclesPerSecond);
  steps.residuals(fraction, scratch);
  const std::int64_t first = sample + 1 - kHalfWidth;
  for (int tap = 0; tap < BandLimitedStep::kWidth; ++tap) {
    residual[static_cast<std::size_t>(first + tap) & kRingMask] +=
        delta * scratch[static_cast<std::size_t>(tap)];
  }
  levelChange[static_cast<std::size_t>(sample + 1) & kRingMask] += delta;
}

void SquareWaveSynth::State::renderChunk(std::span<float> out) {
  generateEdgesUpTo(rendered + static_cast<std::int64_t>(out.size()) - 1);
  for (float& sample : out) {
    const std::size_t slot = static_cast<std::size_t>(rendered) & kRingMask;
    level += levelChange[slot];
    levelChange[slot] = 0;
    const double ideal = level + residual[slot];
    residual[slot] = 0.0;
    sample = static_cast<float>(kOutputGain * filter.process(ideal));
    ++rendered;
  }
}

SquareWaveSynth::SquareWaveSynth(int sampleRate, std::int64_t firstSample) {
  if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
    throw std::invalid_argument("sample rate " + std::to_string(sampleRate) +
                                " Hz is outside the supported " + std::to_string(kMinSampleRate) +
                                " to " + std::to_string(kMaxSampleRate) + " Hz");
  }
  state_ = std::make_unique<State>(sampleRate);
  state_->rendered = firstSample;
}

SquareWaveSynth::~SquareWaveSynth() = default;
SquareWaveSynth::SquareWaveSynth(SquareWaveSynth&&) noexcept = default;
SquareWaveSynth& SquareWaveSynth::operator=(SquareWaveSynth&&) noexcept = default;

void SquareWaveSynth::start(Unit unit, const ToneEntry& entry) {
  const bool audible = entry.kind == EntryKind::Tone && entry.frequency != 0;
  const std::int64_t divisor = audible ? kTimerClockHz / entry.frequency : 0;
  const std::int64_t start = state_->push({unitTime(unit), divisor, false});
  state_->push({start + entry.length * kHalfCyclesPerUnit, 0, true});
}

void SquareWaveSynth::stop(Unit unit) {
  state_->push({unitTime(unit), 0, false});
}

void SquareWaveSynth::apply(const SoundEvent& event) {
  if (event.started) {
    start(event.unit, *event.started);
  } else {
    stop(event.unit);
  }
}

void SquareWaveSynth::render(std::span<float> out) {
  for (std::size_t done = 0; done < out.size(); done += kChunk) {
    state_->renderChunk(out.subspan(done, std::min<std::size_t>(kChunk, out.size() - done)));
  }
}

std::int64_t SquareWaveSynth::renderedSamples() const {
  return state_->rendered;
}

int SquareWaveSynth::sampleRate() const {
  return state_->sampleRate;
}

}  // namespace turfo
