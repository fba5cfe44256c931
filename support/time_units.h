// SPDX-License-Identifier: GPL-2.0-or-later
// Show time in sound units and its relation to clock ticks and audio samples.
#pragma once

#include <cstdint>

namespace turfo {

// Show time is a whole number of sound units counted from the start of the show.
using Unit = std::int64_t;

inline constexpr std::int64_t kTimerClockHz = 1'193'180;
inline constexpr std::int64_t kTimerCyclesPerUnit = 2'048;
inline constexpr std::int64_t kTimerCyclesPerClockTick = 65'536;
inline constexpr Unit kUnitsPerClockTick = kTimerCyclesPerClockTick / kTimerCyclesPerUnit;  // 32
inline constexpr double kUnitsPerSecond =
    static_cast<double>(kTimerClockHz) / static_cast<double>(kTimerCyclesPerUnit);

// The first audio sample of unit `unit` at `sampleRate`: round(unit * 2048 * rate / 1193180),
// computed in integers so that unit boundaries never drift.
constexpr std::int64_t firstSampleOfUnit(Unit unit, std::int64_t sampleRate) {
  const std::int64_t numerator = unit * kTimerCyclesPerUnit * sampleRate;
  return (2 * numerator + kTimerClockHz) / (2 * kTimerClockHz);
}

}  // namespace turfo
