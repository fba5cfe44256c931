// SPDX-License-Identifier: GPL-2.0-or-later
// The scene table of the page's module.
#pragma once

#include "platform/scripted/scene_table.h"

namespace turfo {

// The scenes of a run without keys, played once (silently, in a fraction of a second) the
// first time a moment is read or a scene jumped to.
const SceneTable& playedScenes();

}  // namespace turfo
