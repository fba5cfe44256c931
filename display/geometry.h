// SPDX-License-Identifier: GPL-2.0-or-later
// Points on the screen and its fixed sizes.
#pragma once

namespace turfo {

// A pixel position: x to the right, y downwards, (0, 0) the top-left pixel. May lie off the
// screen.
struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A point given by two singles: each coordinate is rounded to the nearest integer, halves to
// even. A coordinate outside -32768..32767 after rounding raises "Overflow".
Point pointFrom(float x, float y);

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kPageCount = 8;
inline constexpr int kTextColumns = 40;
inline constexpr int kTextRows = 25;

}  // namespace turfo
