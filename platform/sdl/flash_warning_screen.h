// SPDX-License-Identifier: GPL-2.0-or-later
// The photosensitivity warning in the window, before the show starts.
#pragma once

#include <optional>

#include "platform/sdl/presenter.h"

namespace turfo {

// How long the warning stays when no key comes.
inline constexpr std::int64_t kFlashWarningNanos = 8'000'000'000;

// Shows the warning over a black picture until a key (or a click) or kFlashWarningNanos; the
// key does not reach the show, which has not started. Gives the exit status when the viewer
// quit (Ctrl+Q, closing the window) or a stop signal came meanwhile.
std::optional<int> showFlashWarning(Presenter& presenter, bool calm);

}  // namespace turfo
