// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/segment.h"

#include <cstdint>
#include <utility>

namespace turfo {
namespace {

enum Side : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

unsigned outsideCode(Point p) {
  unsigned code = 0;
  if (p.x < 0) code |= kLeft;
  if (p.x > kScreenWidth - 1) code |= kRight;
  if (p.y < 0) code |= kAbove;
  if (p.y > kScreenHeight - 1) code |= kBelow;
  return code;
}

// The offset along the minor axis where the line from a point to one `d` away (with minor
// change `a`) crosses `m` along the major axis: a * m / d, rounded to nearest, halves away from
// zero, in two truncating stages. 64-bit so that 16-bit coordinates never overflow.
std::int64_t crossingOffset(std::int64_t d, std::int64_t m, std::int64_t a) {
  const std::int64_t q = a / d;
  const std::int64_t rem = a - q * d;
  const std::int64_t t = (2 * rem * m) / d;
  const std::int64_t r = t >= 0 ? (t + 1) / 2 : (t - 1) / 2;
  return q * m + r;
}

// Moves `p` onto the first screen side its code names, along the line towards `q`.
Point moveOntoSide(Point p, Point q, unsigned code) {
  if (code & (kLeft | kRight)) {
    const int side = (code & kLeft) ? 0 : kScreenWidth - 1;
    const std::int64_t offset = crossingOffset(q.x - p.x, side - p.x, q.y - p.y);
    return Point{side, static_cast<int>(p.y + offset)};
  }
  const int side = (code & kAbove) ? 0 : kScreenHeight - 1;
  const std::int64_t offset = crossingOffset(q.y - p.y, side - p.y, q.x - p.x);
  return Point{static_cast<int>(p.x + offset), side};
}

}  // namespace

std::optional<Segment> clipSegment(Point p, Point q) {
  unsigned pCode = outsideCode(p);
  unsigned qCode = outsideCode(q);
  while (pCode != 0 || qCode != 0) {
    if ((pCode & qCode) != 0) return std::nullopt;
    if (pCode == 0) {
      std::swap(p, q);
      std::swap(pCode, qCode);
    }
    p = moveOntoSide(p, q, pCode);
    pCode = outsideCode(p);
  }
  return Segment{p, q};
}

}  // namespace turfo
