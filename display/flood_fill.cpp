#include "display/flood_fill.h"

#include <new>
#include <vector>

#include "display/drawing_arguments.h"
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
  bool open(int x, int y) const {
    const std::size_t at = pixelIndex(x, y);
    return page_[at] != border_ && painted_[at] == 0;
  }

  // Paints the whole open run of row y that holds x and returns its last pixel.
  int paintRunThrough(int x, int y) {
    int first = x;
    while (first > 0 && open(first - 1, y)) --first;
    int last = x;
    while (last < kScreenWidth - 1 && open(last + 1, y)) ++last;
    for (std::size_t at = pixelIndex(first, y); at <= pixelIndex(last, y); ++at) {
      page_[at] = fill_;
      painted_[at] = 1;
    }
    pending_.push_back(Run{y, first, last});
    return last;
  }

  // Paints every open run of row y that touches the columns first..last.
  void searchRow(int y, int first, int last) {
    for (int x = first; x <= last; ++x) {
      if (open(x, y)) x = paintRunThrough(x, y);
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
