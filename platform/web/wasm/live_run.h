// SPDX-License-Identifier: GPL-2.0-or-later
// The live run in progress, for the module's exports that reach it from the page.
#pragma once

#include "platform/web/wasm/browser_host.h"

namespace turfo {

// The host of the run playing now; null between runs, when nothing reaches the show.
BrowserHost* runningHost();

}  // namespace turfo
