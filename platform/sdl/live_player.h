// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace turfo {

// Plays the show in a window with its sound and keyboard until it ends, the window is closed
// or a stop signal arrives. Returns the process's exit status.
int runLivePlayer();

}  // namespace turfo
