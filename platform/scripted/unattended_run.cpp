// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/unattended_run.h"

#include <utility>

namespace turfo {

// Joins the display, keys, host and show into one run, with stop_ attached first so that it can
// throw before a later recorder sees a unit past the limit.
UnattendedRun::UnattendedRun(KeyScript keys, ShowObserver* observer)
    : display_(std::make_unique<Display>()),
      host_(keys_, std::move(keys)),
      show_(*display_, keys_, host_, observer) {
  host_.attach(stop_);
}

ShowEnding UnattendedRun::play(std::optional<Unit> stopAt) {
  stop_.unit = stopAt;
  const ShowEnding ending = show_.runShow();
  // Time can jump over the limit, so the unit asked for is reported: with stopAt 100 and a step
  // from 90 to 110, it is 100.
  if (ending.reason == ShowEndReason::Stopped && stopAt) return {ShowEndReason::Stopped, *stopAt};
  return ending;
}

}  // namespace turfo
