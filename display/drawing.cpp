// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "display/private/drawing_arguments.h"
#include "display/segment.h"

namespace turfo {
namespace {

// Every pixel of the rectangle between the two corners that lies on the screen.
void fillRectangle(Page& page, Point p1, Point p2, std::uint8_t colour) {
  const int left = std::max(std::min(p1.x, p2.x), 0);
  const int right = std::min(std::max(p1.x, p2.x), kScreenWidth - 1);
  const int top = std::max(std::min(p1.y, p2.y), 0);
  const int bottom = std::min(std::max(p1.y, p2.y), kScreenHeight - 1);
  if (left > right || top > bottom) return;
  const auto width = static_cast<std::size_t>(right - left + 1);
  for (int y = top; y <= bottom; ++y) std::memset(&page[pixelIndex(left, y)], colour, width);
}

}  // namespace

void Display::plot(int x, int y, int colour) {
  if (onScreen(x, y)) active()[pixelIndex(x, y)] = static_cast<std::uint8_t>(colour);
}

// `pattern` holds the 16 pattern bits. They start from the most significant bit at the
// segment's drawing start (its left end after clipping) and repeat every 16 pixels.
void Display::drawSegment(Point p, Point q, int colour, std::uint16_t pattern) {
  const std::optional<Segment> visible = clipSegment(p, q);
  if (!visible) return;
  // Solid upright segments are half of what the show draws: a plain run down the column, whose
  // pixels are already on the screen.
  if (pattern == 0xFFFFu && visible->from.x == visible->to.x) {
    const auto [top, bottom] = std::minmax(visible->from.y, visible->to.y);
    Page& page = active();
    for (int y = top; y <= bottom; ++y) {
      page[pixelIndex(visible->from.x, y)] = static_cast<std::uint8_t>(colour);
    }
    return;
  }
  rasteriseSegment(visible->from, visible->to, [&](int x, int y) {
    const bool drawn = (pattern & 0x8000u) != 0;
    pattern = static_cast<std::uint16_t>((pattern << 1) | (pattern >> 15));
    if (drawn) plot(x, y, colour);
  });
}

void Display::setPixel(Point p, int colour) {
  requireGraphics(mode_);
  plot(p.x, p.y, drawingColour(colour, foreground_));
  graphicsCursor_ = p;
}

void Display::drawLine(Point p1, Point p2, int colour, LineShape shape, int pattern) {
  requireGraphics(mode_);
  const int paint = drawingColour(colour, foreground_);
  const std::uint16_t bits = linePattern(pattern);
  switch (shape) {
    case LineShape::Segment:
      drawSegment(p1, p2, paint, bits);
      break;
    case LineShape::Box:
      drawSegment({p1.x, p2.y}, {p2.x, p2.y}, paint, bits);
      drawSegment({p1.x, p1.y}, {p2.x, p1.y}, paint, bits);
      drawSegment({p2.x, p1.y}, {p2.x, p2.y}, paint, bits);
      drawSegment({p1.x, p1.y}, {p1.x, p2.y}, paint, bits);
      break;
    case LineShape::FilledBox:
      fillRectangle(active(), p1, p2, static_cast<std::uint8_t>(paint));
      break;
  }
  graphicsCursor_ = p2;
}

void Display::lineTo(Point p2, int colour, LineShape shape, int pattern) {
  drawLine(graphicsCursor_, p2, colour, shape, pattern);
}

}  // namespace turfo
