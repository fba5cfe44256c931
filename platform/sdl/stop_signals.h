// SPDX-License-Identifier: GPL-2.0-or-later
// SIGINT and SIGTERM as a stop request for the live player.
#pragma once

namespace turfo {

// SIGINT and SIGTERM only mark that they arrived; the player's loop looks at the mark.
void catchStopSignals();
// The number of the first stop signal that arrived, 0 if none.
int stopSignalReceived();

}  // namespace turfo
