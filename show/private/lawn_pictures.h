// SPDX-License-Identifier: GPL-2.0-or-later
// The grass, the counter line and the thought bubble that the lawn and fire scenes share.
#pragma once

#include <initializer_list>
#include <string_view>

#include "display/display.h"
#include "show/single.h"
#include "show/stage.h"

namespace turfo {

// Pictures that the lawn scenes and the fire both draw on page 0: the grass, the counter line
// under the lawn, and the thought bubble of the figure by the mower.

inline constexpr double kLawnBaseY = 150.0;

// One pass of blades over the whole width, rooted at baseY and reaching up to
// 150 - grassHeight; with gaps, the tallest choices clear their column instead.
void drawGrass(const Stage& stage, Single grassHeight, double baseY, bool withGaps);

// The counter line under the lawn; it is never cleared, so a shorter text leaves the end of
// a longer one standing.
void printLawnCounter(Display& display, std::string_view before, Single counter,
                      std::string_view after);

struct TrailDisc {
  Point centre;
  Single radius;
};

// The two small discs that rise from the figure's head to its thought bubble.
inline constexpr TrailDisc kLowerTrailDisc{{298, 111}, 2};
inline constexpr TrailDisc kUpperTrailDisc{{294, 105}, 4};

// A white disc rimmed in the foreground colour (white too wherever the show draws it).
void drawTrailDisc(Display& display, const TrailDisc& disc);
// Blackens the disc's centre pixel and whatever black region surrounds it.
void eraseTrailDisc(Display& display, const TrailDisc& disc);

// A black bubble inside a white ring from `radius` - 2 to `radius` round `centre`.
void drawThoughtBubble(Display& display, Point centre, Single radius);

// One line of the bubble's yellow text, at its own column.
struct BubbleLine {
  int column;
  std::string_view text;
};

// The lines from row 11 down, one row each.
void printInBubble(Display& display, std::initializer_list<BubbleLine> lines);

}  // namespace turfo
