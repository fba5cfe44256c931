// SPDX-License-Identifier: GPL-2.0-or-later
// Runs arbitrary sequences of drawing operations with arbitrary coordinates, radii, colours and
// patterns over pages prefilled from the input. Every call must either draw within its page,
// leaving 4-bit pixels and the graphics cursor where the call says, or be refused with one of
// the display's three errors.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "display/display.h"
#include "display/image_block.h"
#include "support/show_error.h"

namespace {

using namespace turfo;

// Turns the input bytes into a filled page and then up to 64 drawing operations on one display,
// aborting when a result breaks a rule. runOne performs an operation and returns the cursor
// position to expect, which the entry point compares with the real one. A refusal is accepted if
// its message is known, and the run goes on. The display, the two image blocks and the set of used
// pages last through the run, so a block captured in one step can be drawn in a later one. The
// pixels of all pages are checked at the end.
void check(bool condition) {
  if (!condition) std::abort();
}

// Reads the input front to back; past its end every value is 0.
class Input {
 public:
  // The bytes are not copied, so they must outlive this object.
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t word() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }
  std::uint32_t quad() { return static_cast<std::uint32_t>(word()) << 16 | word(); }

  // Mostly near the screen, where clipping decides; otherwise anywhere in 16 bits.
  int coordinate() {
    // Three times in four the result is from -60 to 451, which reaches past both edges of the 320
    // x 200 screen.
    if (byte() % 4 != 0) return static_cast<int>(byte()) * 2 - 60 + byte() % 2;
    return static_cast<std::int16_t>(word());
  }
  Point point() {
    const int x = coordinate();
    return Point{x, coordinate()};
  }
  // From -5 to 20, which covers refused values, -1 for the foreground, the 16 colours and values
  // above 15.
  int colour() { return byte() % 26 - 5; }
  int pattern() {
    const std::uint8_t kind = byte();
    // From 69752 to 70000, above any 16-bit value.
    if (kind % 8 == 0) return 70000 - kind;  // out of range
    return static_cast<std::int16_t>(word());
  }
  float single() {
    // Quarter steps from -8 to 55.75; the other branch takes any bit pattern, including infinities
    // and NaNs.
    if (byte() % 2 == 0) return static_cast<float>(byte()) / 4.0f - 8.0f;
    return std::bit_cast<float>(quad());
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Runs outside the entry point's try block, so its coordinates and colours must be ones the
// display does not refuse.
void prefill(Display& display, Input& input) {
  const std::uint8_t style = input.byte();
  // The lowest bit is set because a xorshift state of 0 would stay 0 for ever.
  std::uint32_t state = input.quad() | 1;
  const auto next = [&] {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    return state;
  };
  // A remainder of 0 leaves the page blank.
  if (style % 3 == 1) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (next() % 4 == 0) display.setPixel({x, y}, static_cast<int>(next() % 16));
      }
    }
  } else if (style % 3 == 2) {
    for (int i = 0; i < 24; ++i) {
      // x runs from -10 to 329 and y from -10 to 209, so shapes can cross every edge.
      const Point a{static_cast<int>(next() % 340) - 10, static_cast<int>(next() % 220) - 10};
      const Point b{static_cast<int>(next() % 340) - 10, static_cast<int>(next() % 220) - 10};
      display.drawLine(a, b, static_cast<int>(next() % 16),
                       next() % 2 ? LineShape::Box : LineShape::FilledBox);
    }
  }
}

bool refusalIsKnown(const ShowError& error) {
  const std::string_view message = error.what();
  return message == "Illegal function call" || message == "Overflow" || message == "Out of memory";
}

// One operation; returns where the graphics cursor must be if the call succeeds.
Point runOne(Display& display, Input& input, std::array<ImageBlock, 2>& blocks,
             std::uint32_t& pagesUsed) {
  const LineShape shapes[] = {LineShape::Segment, LineShape::Box, LineShape::FilledBox};
  const PutAction actions[] = {PutAction::Or, PutAction::And, PutAction::CopyInverted,
                               PutAction::Copy, PutAction::Xor};
  switch (input.byte() % 9) {
    case 0: {
      const Point p = input.point();
      display.setPixel(p, input.colour());
      return p;
    }
    case 1: {
      const Point p1 = input.point();
      const Point p2 = input.point();
      display.drawLine(p1, p2, input.colour(), shapes[input.byte() % 3], input.pattern());
      return p2;
    }
    case 2: {
      const Point p2 = input.point();
      display.lineTo(p2, input.colour(), shapes[input.byte() % 3], input.pattern());
      return p2;
    }
    case 3: {
      const Point centre = input.point();
      display.drawCircle(centre, input.single(), input.colour());
      return centre;
    }
    case 4: {
      const Point seed = input.point();
      const int fill = input.colour();
      display.floodFill(seed, fill, input.colour());
      return seed;
    }
    case 5: {
      ImageBlock& block = blocks[input.byte() % 2];
      // Up to 131070 bytes, while a full screen needs 4 + 4 * 200 * 40 = 32004, so captures both
      // fit and fail. A failed capture leaves the block's earlier pixels for a later put.
      block.capacityBytes = static_cast<std::size_t>(input.word()) * 2;
      const Point p1 = input.point();
      const Point p2 = input.point();
      display.captureBlock(p1, p2, block);
      return p2;
    }
    case 6: {
      const Point p = input.point();
      const ImageBlock& block = blocks[input.byte() % 2];
      // A block not yet captured has no size, so putBlock refuses it.
      display.putBlock(p, block, actions[input.byte() % 5]);
      return p;
    }
    case 7: {
      const int page = input.byte() % 8;
      display.setScreen({}, {}, page);
      // Set only after setScreen returns, so a refused switch does not mark the page.
      pagesUsed |= 1u << page;
      return display.graphicsCursor();
    }
    default: {
      // Reading x first keeps its bytes ahead of y's, since the order in which arguments are
      // evaluated is unspecified.
      const float x = input.single();
      const Point p = pointFrom(x, input.single());
      check(p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767);
      return display.graphicsCursor();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  Display display;
  display.setScreen(ScreenMode::Graphics320);
  prefill(display, input);
  std::array<ImageBlock, 2> blocks{};
  // Bit n stands for page n; page 0 counts as used before any switch.
  std::uint32_t pagesUsed = 1;
  for (int step = 0; step < 64 && !input.empty(); ++step) {
    try {
      // A refusal leaves this block before the cursor check, so the cursor is compared only after
      // a successful call.
      const Point cursor = runOne(display, input, blocks, pagesUsed);
      check(display.graphicsCursor() == cursor);
    } catch (const ShowError& error) {
      check(refusalIsKnown(error));
    }
  }
  for (int page = 0; page < kPageCount; ++page) {
    const bool used = (pagesUsed >> page) & 1u;
    // A page never switched to must still be all 0, which catches drawing that strays outside the
    // active page.
    for (const std::uint8_t pixel : display.page(page)) check(used ? pixel <= 15 : pixel == 0);
  }
  return 0;
}
