// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/clip_sound.h"

#include <algorithm>

namespace turfo {

void ClipSound::advanceTo(Unit unit) {
  if (!reached(unit)) return;
  // The sound of the clip's last unit is not its; the changes at that unit still shape the
  // samples just before it.
  const Unit reachedInClip = to_ ? std::min(unit, *to_) : unit;
  for (SoundRecorder* recorder : recorders_) recorder->advanceTo(reachedInClip);
}

bool ClipSound::reached(Unit unit) {
  if (started_ || unit < from_) return started_;
  started_ = true;
  for (SoundRecorder* recorder : recorders_) recorder->takeOver(from_, prelude_.changes());
  return true;
}

void ClipSound::pass(const SoundEvent& change) {
  if (!reached(change.unit)) {
    prelude_.add(change);
    return;
  }
  if (to_ && change.unit > *to_) return;
  for (SoundRecorder* recorder : recorders_) {
    if (change.started) {
      recorder->soundStarted(change.unit, *change.started);
    } else {
      recorder->soundStopped(change.unit);
    }
  }
}

}  // namespace turfo
