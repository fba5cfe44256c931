// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/clip.h"

#include "platform/scripted/show_moment.h"

namespace turfo {

// Turns the two optional moments into units through the scene table, stopping at the first that
// fails and passing its reason on.
Outcome<Clip> clipOf(const std::optional<std::string>& from, const std::optional<std::string>& to,
                     const SceneTable& scenes) {
  Clip clip;
  if (from) {
    const Outcome<Unit> start = showMoment(*from, scenes, BareNumber::Units, "--from");
    if (!start) return Failure{start.reason()};
    clip.from = *start;
  }
  if (to) {
    const Outcome<Unit> end = showMoment(*to, scenes, BareNumber::Units, "--to");
    if (!end) return Failure{end.reason()};
    // An equal unit is refused too, as the clip would be empty. Without --from the start is 0, so
    // --to at unit 0 also fails.
    if (*end <= clip.from) {
      return Failure{"--to '" + *to + "' (unit " + std::to_string(*end) +
                     ") must come after --from" + (from ? " '" + *from + "'" : std::string()) +
                     " (unit " + std::to_string(clip.from) + ")"};
    }
    clip.to = *end;
  }
  return clip;
}

}  // namespace turfo
