// SPDX-License-Identifier: GPL-2.0-or-later
// The stretch of the show a recording keeps.
#pragma once

#include <optional>
#include <string>

#include "platform/scripted/scene_table.h"
#include "support/outcome.h"

#include "support/time_units.h"

namespace turfo {

// The units from `from` to `to`, or to the end of the show when there is no `to`. A run that
// records a clip still plays the show from its start, silently up to `from`.
struct Clip {
  Unit from = 0;
  std::optional<Unit> to;

  // Whether a line of a log about `unit` belongs to the clip.
  bool holds(Unit unit) const { return unit >= from && (!to || unit <= *to); }
};

// The clip that --from and --to name (either may be missing), read against the scenes of the
// run: the one line that says why not when a moment is not in the show or --to does not come
// after --from.
Outcome<Clip> clipOf(const std::optional<std::string>& from, const std::optional<std::string>& to,
                     const SceneTable& scenes);

}  // namespace turfo
