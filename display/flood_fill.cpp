// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/private/flood_fill.h"

#include <cstring>
#include <new>
#include <vector>

#include "display/private/drawing_arguments.h"
#include "support/show_error.h"

namespace turfo {
namespace {

// A horizontal run of painted pixels, first to last inclusive.
struct Run {
  int y;
  int first;
  int last;
};

// The region's runs are found row by row from runs already painted; pending runs wait first in,
// first out. Painted pixels are remembered apart from their colour, since with a border other
// than the fill colour the paint itself does not stop the search.
class RegionFill {
 public:
  RegionFill(Page& page, std::uint8_t fill, std::uint8_t border)
      : page_(page), painted_(page.size(), 0), fill_(fill), border_(border) {}

  void run(Point seed) {
    paintRunThrough(seed.x, seed.y);
    for (std::size_t next = 0; next < pending_.size(); ++next) {
      const Run current = pending_[next];
      if (current.y > 0) searchRow(current.y - 1, current.first, current.last);
      if (current.y < kScreenHeight - 1) searchRow(current.y + 1, current.first, current.last);
    }
  }

 private:
  // Paints the whole open run of row y that holds x and returns its last pixel. Byte stores may
  // alias anything, so the scans read the fill's state into locals first.
  int paintRunThrough(int x, int y) {
    const std::uint8_t* pixels = &page_[pixelIndex(0, y)];
    const std::uint8_t* painted = &painted_[pixelIndex(0, y)];
    const std::uint8_t border = border_;
    int first = x;
    while (first > 0 && pixels[first - 1] != border && painted[first - 1] == 0) --first;
    int last = x;
    while (last < kScreenWidth - 1 && pixels[last + 1] != border && painted[last + 1] == 0) ++last;
    const auto length = static_cast<std::size_t>(last - first + 1);
    std::memset(&page_[pixelIndex(first, y)], fill_, length);
    std::memset(&painted_[pixelIndex(first, y)], 1, length);
    pending_.push_back(Run{y, first, last});
    return last;
  }

  // Paints every open run of row y that touches the columns first..last.
  void searchRow(int y, int first, int last) {
    const std::uint8_t* pixels = &page_[pixelIndex(0, y)];
    const std::uint8_t* painted = &painted_[pixelIndex(0, y)];
    const std::uint8_t border = border_;
    for (int x = first; x <= last; ++x) {
      if (pixels[x] != border && painted[x] == 0) x = paintRunThrough(x, y);
    }
  }

  Page& page_;
  std::vector<std::uint8_t> painted_;
  std::vector<Run> pending_;
  std::uint8_t fill_;
  std::uint8_t border_;
};

}  // namespace

void fillRegion(Page& page, Point seed, std::uint8_t fill, std::uint8_t border) {
  if (!onScreen(seed.x, seed.y) || page[pixelIndex(seed.x, seed.y)] == border) return;
  try {
    RegionFill(page, fill, border).run(seed);
  } catch (const std::bad_alloc&) {
    throw ShowError(ShowErrorKind::OutOfMemory);
  }
}

void Display::floodFill(Point seed, int fill, int border) {
  requireGraphics(mode_);
  const std::uint8_t paint = drawingColour(fill, foreground_);
  const std::uint8_t edge = border == -1 ? paint : drawingColour(border, foreground_);
  fillRegion(active(), seed, paint, edge);
  graphicsCursor_ = seed;
}

}  // namespace turfo
