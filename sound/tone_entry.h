// SPDX-License-Identifier: GPL-2.0-or-later
// One entry of the tone queue.
#pragma once

#include <cstdint>

namespace turfo {

enum class EntryKind { Tone, Gap };

// One queued sound: a tone, note or pause (Tone), or the silent tail of an articulated note
// (Gap). Frequency 0 is silence; a Gap is always silent. Length is in sound units.
struct ToneEntry {
  EntryKind kind = EntryKind::Tone;
  std::uint16_t frequency = 0;
  std::uint16_t length = 1;

  friend bool operator==(const ToneEntry&, const ToneEntry&) = default;
};

inline constexpr const char* entryKindName(EntryKind kind) {
  return kind == EntryKind::Tone ? "Tone" : "Gap";
}

}  // namespace turfo
