// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/show_moment.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "support/whole_number.h"

namespace turfo {

namespace {

// Larger than any moment of the show, and small enough that tenths of it in timer cycles stay
// within 64 bits; a larger number is held here, since it is past the end all the same.
constexpr std::int64_t kBeyondTheShow = 100'000'000;
constexpr std::int64_t kTenthsPerMinute = 600;

// Decimal digits alone, held at kBeyondTheShow; nothing for anything else.
std::optional<std::int64_t> digitsOf(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return wholeNumber(text, kBeyondTheShow).value_or(kBeyondTheShow);
}

// Seconds as S or S.d, in tenths.
std::optional<std::int64_t> tenthsOf(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::optional<std::int64_t> whole = digitsOf(text.substr(0, point));
  if (!whole) return std::nullopt;
  if (point == std::string_view::npos) return *whole * 10;
  const std::string_view tenth = text.substr(point + 1);
  if (tenth.size() != 1 || !digitsOf(tenth)) return std::nullopt;
  return *whole * 10 + (tenth.front() - '0');
}

// Minutes, then seconds below a minute in tenths.
std::optional<std::int64_t> minutesAndTenths(std::string_view minutes,
                                             std::optional<std::int64_t> tenths) {
  const std::optional<std::int64_t> wholeMinutes = digitsOf(minutes);
  if (!wholeMinutes || !tenths || *tenths >= kTenthsPerMinute) return std::nullopt;
  return *wholeMinutes * kTenthsPerMinute + *tenths;
}

// A time in tenths of a second: M:SS(.d), N(.d)s, Nm, NmS(.d)s, or a bare N(.d) if `bare`
// counts seconds.
std::optional<std::int64_t> timeInTenths(std::string_view text, BareNumber bare) {
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    const std::string_view seconds = text.substr(colon + 1);
    if (seconds.size() < 2 || (seconds.size() > 2 && seconds[2] != '.')) return std::nullopt;
    return minutesAndTenths(text.substr(0, colon), tenthsOf(seconds));
  }
  if (const std::size_t m = text.find('m'); m != std::string_view::npos) {
    const std::string_view seconds = text.substr(m + 1);
    if (seconds.empty()) return minutesAndTenths(text.substr(0, m), 0);
    if (!seconds.ends_with('s')) return std::nullopt;
    return minutesAndTenths(text.substr(0, m), tenthsOf(seconds.substr(0, seconds.size() - 1)));
  }
  if (text.ends_with('s')) return tenthsOf(text.substr(0, text.size() - 1));
  if (bare == BareNumber::Seconds) return tenthsOf(text);
  return std::nullopt;
}

// The unit being played `tenths` tenths of a second into the show: unit n starts n x 2048 timer
// cycles in, so t seconds in is unit floor(t x 1193180 / 2048).
Unit unitAtTenths(std::int64_t tenths) {
  return tenths * kTimerClockHz / (10 * kTimerCyclesPerUnit);
}

// When `unit` starts, in tenths of a second, rounded up.
std::int64_t tenthsAt(Unit unit) {
  const std::int64_t cycles = unit * kTimerCyclesPerUnit * 10;
  return (cycles + kTimerClockHz - 1) / kTimerClockHz;
}

std::string named(std::string_view what, std::string_view text) {
  return std::string(what) + " '" + std::string(text) + "'";
}

std::string endOf(const SceneTable& table) {
  return showTime(table.endUnit) + " (unit " + std::to_string(table.endUnit) + ")";
}

std::string acceptedForms(const SceneTable& table, BareNumber bare) {
  if (bare == BareNumber::Seconds) {
    return "must be a time such as 2:31, 151 or 2m31s, up to " + endOf(table) +
           ", or a scene's name";
  }
  return "must be a scene name from --list-scenes, a unit from 0 to " +
         std::to_string(table.endUnit) + ", or a time such as 2:31 or 151s, up to " +
         showTime(table.endUnit);
}

}  // namespace

Outcome<Unit> showMoment(std::string_view text, const SceneTable& table, BareNumber bare,
                         std::string_view what) {
  for (const SceneStart& scene : table.scenes) {
    if (scene.name == text) return scene.unit;
  }
  const Failure pastTheEnd{named(what, text) + ": past the end of the show at " + endOf(table)};
  if (const std::optional<std::int64_t> unit = digitsOf(text); unit && bare == BareNumber::Units) {
    if (*unit > table.endUnit) return pastTheEnd;
    return *unit;
  }
  const std::optional<std::int64_t> tenths = timeInTenths(text, bare);
  if (!tenths) return Failure{named(what, text) + ": " + acceptedForms(table, bare)};
  // The end's time is shown rounded up; up to that time is the end.
  if (*tenths > tenthsAt(table.endUnit)) return pastTheEnd;
  return std::min(unitAtTenths(*tenths), table.endUnit);
}

Outcome<Unit> sceneStart(std::string_view name, const SceneTable& table, std::string_view what) {
  std::string names;
  for (const SceneStart& scene : table.scenes) {
    if (scene.name == name) return scene.unit;
    names += (names.empty() ? "" : ", ") + std::string(scene.name);
  }
  return Failure{named(what, name) + ": no such scene; the scenes are " + names};
}

std::string showTime(Unit unit) {
  const std::int64_t tenths = tenthsAt(unit);
  char text[32];
  std::snprintf(
      text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / kTenthsPerMinute),
      static_cast<long long>(tenths % kTenthsPerMinute / 10), static_cast<long long>(tenths % 10));
  return text;
}

}  // namespace turfo
