// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstdlib>

#include "display/display.h"
#include "display/private/drawing_arguments.h"
#include "support/show_error.h"

namespace turfo {
namespace {

std::uint8_t combine(std::uint8_t page, std::uint8_t block, PutAction action) {
  switch (action) {
    case PutAction::Or:
      return static_cast<std::uint8_t>(page | block);
    case PutAction::And:
      return static_cast<std::uint8_t>(page & block);
    case PutAction::CopyInverted:
      return static_cast<std::uint8_t>(~block & 0x0F);
    case PutAction::Copy:
      return block;
    case PutAction::Xor:
      return static_cast<std::uint8_t>(page ^ block);
  }
  illegalFunctionCall();
}

// A block that was never captured, or whose pixels do not match its size, cannot be drawn.
bool wellFormed(const ImageBlock& block) {
  return block.width > 0 && block.height > 0 && block.width <= kScreenWidth &&
         block.height <= kScreenHeight &&
         block.pixels.size() == static_cast<std::size_t>(block.width * block.height);
}

}  // namespace

// Both corners must lie on the screen: a block holds only pixels that exist.
void Display::captureBlock(Point p1, Point p2, ImageBlock& block) {
  requireGraphics(mode_);
  if (!onScreen(p1.x, p1.y) || !onScreen(p2.x, p2.y)) illegalFunctionCall();
  const int left = std::min(p1.x, p2.x);
  const int top = std::min(p1.y, p2.y);
  const int width = std::abs(p2.x - p1.x) + 1;
  const int height = std::abs(p2.y - p1.y) + 1;
  if (ImageBlock::storedSize(width, height) > block.capacityBytes) illegalFunctionCall();
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width * height));
  const Page& page = active();
  for (int y = top; y < top + height; ++y) {
    const auto row = page.begin() + static_cast<std::ptrdiff_t>(pixelIndex(left, y));
    pixels.insert(pixels.end(), row, row + width);
  }
  block.width = width;
  block.height = height;
  block.pixels = std::move(pixels);
  graphicsCursor_ = p2;
}

// The whole block must land on the screen, its top-left corner as well as its bottom-right.
void Display::putBlock(Point p, const ImageBlock& block, PutAction action) {
  requireGraphics(mode_);
  if (!wellFormed(block)) illegalFunctionCall();
  if (!onScreen(p.x, p.y) || !onScreen(p.x + block.width - 1, p.y + block.height - 1)) {
    illegalFunctionCall();
  }
  Page& page = active();
  auto source = block.pixels.begin();
  for (int y = p.y; y < p.y + block.height; ++y) {
    for (std::size_t at = pixelIndex(p.x, y); at < pixelIndex(p.x + block.width, y); ++at) {
      page[at] = combine(page[at], *source++, action);
    }
  }
  graphicsCursor_ = p;
}

}  // namespace turfo
