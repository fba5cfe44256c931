// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/show_pacer.h"

namespace turfo {

namespace {

constexpr std::int64_t kRecheckNanos = 2'000'000;

}  // namespace

void ShowPacer::start() {
  freeRunning_ = freeRunningFrom(monotonicNanos());
  if (audio_) audio_->resume();
}

Unit ShowPacer::audibleUnit(std::int64_t nowNanos) const {
  return unitAtSample(audibleSample(position(), nowNanos, sampleRate()), sampleRate());
}

std::int64_t ShowPacer::nanosUntilAudible(Unit unit, std::int64_t nowNanos) const {
  return nanosUntilSample(position(), firstSampleOfUnit(unit, sampleRate()), nowNanos, sampleRate(),
                          kRecheckNanos);
}

}  // namespace turfo
