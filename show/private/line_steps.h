// SPDX-License-Identifier: GPL-2.0-or-later
// Fixed pictures written as tables of drawLine calls and filled outlines.
#pragma once

#include <initializer_list>
#include <span>

#include "display/display.h"

namespace turfo {

// One drawLine call of a fixed picture: two corners, a colour and a shape.
struct LineStep {
  Point from;
  Point to;
  int colour;
  LineShape shape;
};

// Draws the steps in order; later ones cover earlier ones.
void drawLines(Display& display, std::span<const LineStep> steps);

// An outline in one colour, a segment through the first two points continued by lineTo to
// each further point, then filled from `seed` up to that colour.
void drawFilledOutline(Display& display, int colour, std::initializer_list<Point> path, Point seed);

}  // namespace turfo
