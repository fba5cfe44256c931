// SPDX-License-Identifier: GPL-2.0-or-later
// A flood fill whose working store cannot grow reports "Out of memory" and leaves the page as
// it was. This program replaces the global allocator so that a test can refuse the large
// blocks a fill's store needs while small ones (the error's own message) still succeed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "display/display.h"
#include "support/show_error.h"
#include "tests/display/page_pixels.h"

namespace {
bool allocationsFail = false;
constexpr std::size_t kLargeBlock = 1024;
}  // namespace

void* operator new(std::size_t size) {
  if (allocationsFail && size >= kLargeBlock) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace turfo {
namespace {

// Makes every large allocation fail while it lives.
struct FailingAllocations {
  FailingAllocations() { allocationsFail = true; }
  ~FailingAllocations() { allocationsFail = false; }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

TEST(FloodFillMemory, AStoreThatCannotGrowIsOutOfMemory) {
  Display display = testing::graphicsDisplay();
  display.drawCircle(Point{160, 100}, 40, 4);
  const Page before = display.page(0);
  std::optional<ShowErrorKind> refusal;
  {
    const FailingAllocations failing;
    try {
      display.floodFill(Point{160, 100}, 4);
    } catch (const ShowError& error) {
      refusal = error.kind();
    }
  }
  ASSERT_EQ(refusal, ShowErrorKind::OutOfMemory);
  EXPECT_STREQ(ShowError(*refusal).what(), "Out of memory");
  EXPECT_EQ(display.page(0), before);
}

TEST(FloodFillMemory, WithMemoryTheSameFillPaints) {
  Display display = testing::graphicsDisplay();
  display.drawCircle(Point{160, 100}, 40, 4);
  display.floodFill(Point{160, 100}, 4);
  EXPECT_EQ(testing::pixelAt(display.page(0), 160, 100), 4);
}

}  // namespace
}  // namespace turfo
