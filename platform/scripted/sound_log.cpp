// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/sound_log.h"

namespace turfo {

// Makes one pass over the events in the order given and skips those without a started entry; an
// empty span gives the header line alone.
std::string soundLogText(std::span<const SoundEvent> events) {
  std::string text = "start_unit\tkind\tfrequency\tlength\n";
  for (const SoundEvent& event : events) {
    if (!event.started) continue;
    const ToneEntry& entry = *event.started;
    text += std::to_string(event.unit) + '\t' + entryKindName(entry.kind) + '\t' +
            std::to_string(entry.frequency) + '\t' + std::to_string(entry.length) + '\n';
  }
  return text;
}

}  // namespace turfo
