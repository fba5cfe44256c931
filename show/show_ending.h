// SPDX-License-Identifier: GPL-2.0-or-later
// How and when a show ended, as runShow returns it.
#pragma once

#include "support/time_units.h"

namespace turfo {

// How the show ended: the farewell line of the closing scene, a space polled during the grass
// growth, or its host stopping it (ShowStopped thrown from the host) before either.
enum class ShowEndReason { FarewellLine, SpaceDuringGrowth, Stopped };

// What runShow returns: how the show ended and the unit at which it did.
struct ShowEnding {
  ShowEndReason reason;
  Unit unit;
  friend bool operator==(const ShowEnding&, const ShowEnding&) = default;
};

}  // namespace turfo
