// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/speaker_wave.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

#include "sound/private/band_limited_step.h"
#include "sound/private/sample_rate.h"
#include "sound/private/speaker_changes.h"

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
// Units beyond this would overflow time * rate; nothing of the show comes near it.
constexpr Unit kLastUnit =
    std::numeric_limits<std::int64_t>::max() / 4 / (kHalfCyclesPerUnit * kMaxSampleRate);
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

constexpr int kHalfWidth = BandLimitedStep::kHalfWidth;
constexpr int kWidth = BandLimitedStep::kWidth;
// Samples rendered per pass. The pass's buffers also hold the steps' width beyond it, where
// edges laid down for this pass reach into the next.
constexpr std::size_t kChunk = 256;
constexpr std::size_t kPassSpan = kChunk + kWidth;
static_assert(kHalfWidth < SpeakerWave::kLookaheadSamples);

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

struct SpeakerWave::State {
  explicit State(int rate) : sampleRate(checkedSampleRate(rate)) {}

  // Queues `change` and returns the time at which it will take effect.
  std::int64_t push(SpeakerChange change);
  // Lays down every edge that reaches sample `lastSample`.
  void generateEdgesUpTo(std::int64_t lastSample);
  void addEdge(std::int64_t time, int level);
  void renderChunk(std::span<double> out);
  void dropFront(std::size_t count);
  void skip(std::int64_t count);

  int sampleRate;
  std::int64_t rendered = 0;
  SpeakerChangeQueue changes;

  // The entry whose edges are being laid down.
  std::int64_t entryStart = 0;
  std::int64_t divisor = 0;
  std::int64_t nextEdge = 0;
  int edgeLevel = 0;            // the level after the last edge laid down
  std::int64_t edgesUntil = 0;  // every edge before this time is laid down

  // Per sample from `rendered` on: the band-limited residuals and the level changes that land
  // there.
  std::array<double, kPassSpan> residual{};
  std::array<int, kPassSpan> levelChange{};
  int level = 0;  // the ideal wave's level at the next sample
  // Taken here so that the shared table is built before the first render, not inside it.
  const BandLimitedStep& steps = BandLimitedStep::table();
};

std::int64_t SpeakerWave::State::push(SpeakerChange change) {
  while (!changes.empty() && changes.back().entryEnd && changes.back().time >= change.time) {
    changes.popBack();
  }
  // A change given too late to be heard in time is heard as soon as it still can be.
  change.time = std::max(change.time, edgesUntil);
  if (!changes.empty()) change.time = std::max(change.time, changes.back().time);
  changes.pushBack(change);
  return change.time;
}

void SpeakerWave::State::generateEdgesUpTo(std::int64_t lastSample) {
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

void SpeakerWave::State::addEdge(std::int64_t time, int newLevel) {
  const int delta = newLevel - edgeLevel;
  if (delta == 0) return;
  edgeLevel = newLevel;
  const std::int64_t position = time * sampleRate;
  const std::int64_t sample = position / kHalfCyclesPerSecond;
  const double fraction = static_cast<double>(position % kHalfCyclesPerSecond) /
                          static_cast<double>(kHalfCyclesPerSecond);
  // The samples the step reaches, counted from the next one to render.
  const std::int64_t first = sample + 1 - kHalfWidth - rendered;
  if (first >= 0) {
    const auto index = static_cast<std::size_t>(first);
    steps.addResiduals(fraction, delta, std::span(residual).subspan(index).first<kWidth>());
    levelChange[index + kHalfWidth] += delta;
    return;
  }
  // A step at the start of the rendering, or in samples skipped, reaches back before the next
  // sample: that part is never heard, and the new level holds from the next sample if not later.
  if (first + kWidth > 0) {
    std::array<double, kWidth> taps{};
    steps.addResiduals(fraction, delta, taps);
    for (std::int64_t tap = -first; tap < kWidth; ++tap) {
      residual[static_cast<std::size_t>(first + tap)] += taps[static_cast<std::size_t>(tap)];
    }
  }
  const std::int64_t change = first + kHalfWidth;
  if (change < 0) {
    level += delta;
  } else {
    levelChange[static_cast<std::size_t>(change)] += delta;
  }
}

void SpeakerWave::State::renderChunk(std::span<double> out) {
  const std::size_t count = out.size();
  generateEdgesUpTo(rendered + static_cast<std::int64_t>(count) - 1);
  for (std::size_t i = 0; i < count; ++i) {
    level += levelChange[i];
    out[i] = level + residual[i];
  }
  dropFront(count);
}

// What the edges laid down beyond the samples dropped moves to the front, for the next ones.
void SpeakerWave::State::dropFront(std::size_t count) {
  const auto shift = static_cast<std::ptrdiff_t>(count);
  std::shift_left(residual.begin(), residual.end(), shift);
  std::shift_left(levelChange.begin(), levelChange.end(), shift);
  std::fill(residual.end() - shift, residual.end(), 0.0);
  std::fill(levelChange.end() - shift, levelChange.end(), 0);
  rendered += shift;
}

void SpeakerWave::State::skip(std::int64_t count) {
  const auto dropped = static_cast<std::size_t>(std::min<std::int64_t>(count, kPassSpan));
  level = std::accumulate(levelChange.begin(),
                          levelChange.begin() + static_cast<std::ptrdiff_t>(dropped), level);
  dropFront(dropped);
  rendered += count - static_cast<std::int64_t>(dropped);
  generateEdgesUpTo(rendered - 1);
}

SpeakerWave::SpeakerWave(int sampleRate, std::int64_t firstSample)
    : state_(std::make_unique<State>(sampleRate)) {
  state_->rendered = firstSample;
}

SpeakerWave::~SpeakerWave() = default;
SpeakerWave::SpeakerWave(SpeakerWave&&) noexcept = default;
SpeakerWave& SpeakerWave::operator=(SpeakerWave&&) noexcept = default;

void SpeakerWave::start(Unit unit, const ToneEntry& entry) {
  const bool audible = entry.kind == EntryKind::Tone && entry.frequency != 0;
  const std::int64_t divisor = audible ? kTimerClockHz / entry.frequency : 0;
  const std::int64_t start = state_->push({unitTime(unit), divisor, false});
  state_->push({start + entry.length * kHalfCyclesPerUnit, 0, true});
}

void SpeakerWave::stop(Unit unit) {
  state_->push({unitTime(unit), 0, false});
}

void SpeakerWave::apply(const SoundEvent& event) {
  if (event.started) {
    start(event.unit, *event.started);
  } else {
    stop(event.unit);
  }
}

void SpeakerWave::render(std::span<double> out) {
  for (std::size_t done = 0; done < out.size(); done += kChunk) {
    state_->renderChunk(out.subspan(done, std::min<std::size_t>(kChunk, out.size() - done)));
  }
}

void SpeakerWave::skip(std::int64_t count) {
  if (count > 0) state_->skip(count);
}

std::int64_t SpeakerWave::renderedSamples() const {
  return state_->rendered;
}

int SpeakerWave::sampleRate() const {
  return state_->sampleRate;
}

}  // namespace turfo
