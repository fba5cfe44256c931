// SPDX-License-Identifier: GPL-2.0-or-later
// One run of the render tool: the show played and recorded as its options ask.
#pragma once

#include <cstdio>

#include "platform/headless/render_options.h"

namespace turfo {

// Plays the show on the headless host and records what `options` ask for. Returns the
// process's exit status: 0 when the show ended and every output is in place, 1 when the show
// stopped with a fatal error or an output could not be written (its message is on `errors`,
// and no output has been moved into place), 2 when two outputs name one file. The run takes
// the keys for its own, so that a long script is not copied.
int record(KeyScript keys, const RenderOptions& options, std::FILE* errors = stderr);

// The unit at which the show ends with these keys, found by a run that records nothing.
Unit endUnitWith(const KeyScript& keys);

}  // namespace turfo
