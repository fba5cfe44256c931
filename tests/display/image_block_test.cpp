// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/image_block.h"

#include <gtest/gtest.h>

#include "display/display.h"
#include "support/show_error.h"
#include "tests/display/page_pixels.h"

namespace turfo {
namespace {

using testing::graphicsDisplay;
using testing::litPixels;
using testing::pixelAt;

// Sets the capacity to an exact byte count, so a test can sit one byte either side of a limit;
// withElements moves in steps of four bytes. The block holds no picture yet.
ImageBlock bufferOfBytes(std::size_t bytes) {
  ImageBlock block;
  block.capacityBytes = bytes;
  return block;
}

// Passes only if the call throws a ShowError of this kind. A normal return is recorded as a
// failure, and an exception of another type leaves the helper and fails the test.
void expectRefused(auto call) {
  try {
    call();
    ADD_FAILURE() << "accepted";
  } catch (const ShowError& error) {
    EXPECT_EQ(error.kind(), ShowErrorKind::IllegalFunctionCall);
  }
}

// Something of many colours to capture: a few lines and a circle around (290, 134).
Display displayWithPicture() {
  Display display = graphicsDisplay();
  display.drawLine({270, 118}, {315, 150}, 6, LineShape::Box);
  display.drawLine({270, 118}, {315, 150}, 13, LineShape::Segment);
  display.drawCircle({290, 134}, 9.0f, 10);
  display.floodFill({300, 140}, 3, 13);
  return display;
}

TEST(ImageBlock, StoredSizeCountsFourPlanesOfWholeBytes) {
  // A row of 46 pixels takes 6 whole bytes per plane, so 6 * 4 planes * 33 rows = 792, plus 4 more
  // bytes for the block. In the same way 32 by 18 gives 4 * 4 * 18 + 4 = 292, and a single pixel 1
  // * 4 * 1 + 4 = 8.
  EXPECT_EQ(ImageBlock::storedSize(46, 33), 796u);
  EXPECT_EQ(ImageBlock::storedSize(32, 18), 292u);
  EXPECT_EQ(ImageBlock::storedSize(1, 1), 8u);
  EXPECT_EQ(ImageBlock::withElements(2681).capacityBytes, 10724u);
}

TEST(CaptureBlock, NeedsOnlyItsStoredSize) {
  Display display = displayWithPicture();
  // Both corners belong to the block: 315 - 270 + 1 = 46 wide and 150 - 118 + 1 = 33 high, which
  // needs exactly 796 bytes.
  ImageBlock exact = bufferOfBytes(796);
  display.captureBlock({270, 118}, {315, 150}, exact);
  EXPECT_EQ(exact.width, 46);
  EXPECT_EQ(exact.height, 33);
  EXPECT_EQ(display.graphicsCursor(), (Point{315, 150}));

  // One byte short must be refused before anything is written to the block.
  ImageBlock tooSmall = bufferOfBytes(795);
  expectRefused([&] { display.captureBlock({270, 118}, {315, 150}, tooSmall); });
  EXPECT_EQ(tooSmall.width, 0);
  EXPECT_TRUE(tooSmall.pixels.empty());
}

TEST(CaptureBlock, CornersInEitherOrderGiveTheSameBlock) {
  Display display = displayWithPicture();
  ImageBlock a = ImageBlock::withElements(2681);
  ImageBlock b = ImageBlock::withElements(2681);
  display.captureBlock({270, 118}, {315, 150}, a);
  // The other diagonal of the same rectangle. The block comes out the same, but the cursor goes to
  // the second corner as it was given, here the bottom left.
  display.captureBlock({315, 118}, {270, 150}, b);
  EXPECT_EQ(b.width, a.width);
  EXPECT_EQ(b.height, a.height);
  EXPECT_EQ(b.pixels, a.pixels);
  EXPECT_EQ(display.graphicsCursor(), (Point{270, 150}));
  // Pixels are stored row by row from the top left, so index 45 is the end of the first 46-pixel
  // row.
  EXPECT_EQ(a.pixels[0], pixelAt(display.page(0), 270, 118));
  EXPECT_EQ(a.pixels[45], pixelAt(display.page(0), 315, 118));
  EXPECT_EQ(a.pixels.back(), pixelAt(display.page(0), 315, 150));
}

TEST(PutBlock, XorRestoresWhatWasCapturedAndUndoesItself) {
  Display display = displayWithPicture();
  const Page picture = display.page(0);
  ImageBlock block = ImageBlock::withElements(2681);
  display.captureBlock({270, 118}, {315, 150}, block);

  display.putBlock({270, 118}, block, PutAction::Xor);  // over its own pixels: colour 0
  EXPECT_TRUE(litPixels(display.page(0)).empty());
  display.putBlock({270, 118}, block, PutAction::Xor);
  EXPECT_EQ(display.page(0), picture);

  // At a place the block was not taken from, two Xor puts still cancel, since p ^ b ^ b = p
  // whatever lies underneath.
  display.putBlock({10, 20}, block, PutAction::Xor);
  display.putBlock({10, 20}, block, PutAction::Xor);
  EXPECT_EQ(display.page(0), picture);
  EXPECT_EQ(display.graphicsCursor(), (Point{10, 20}));
}

TEST(PutBlock, ActionsCombineColourIndicesBitByBit) {
  // Block colour 13 (1101) meets page colour 3 (0011): Or gives 1111 = 15, And 0001 = 1, Xor 1110
  // = 14. CopyInverted ignores the page and gives the complement of 13 in four bits, 0010 = 2.
  const struct {
    PutAction action;
    int result;
  } cases[] = {{PutAction::Or, 15},
               {PutAction::And, 1},
               {PutAction::CopyInverted, 2},
               {PutAction::Copy, 13},
               {PutAction::Xor, 14}};
  for (const auto& c : cases) {
    Display display = graphicsDisplay();
    display.drawLine({0, 0}, {1, 0}, 13, LineShape::Segment);
    // Two pixels in one row fit one byte per plane, 1 * 4 * 1 + 4 = 8.
    ImageBlock block = bufferOfBytes(8);
    display.captureBlock({0, 0}, {1, 0}, block);
    // The filled box is one pixel larger than the block on each side, so a put that spills over
    // would change a 3.
    display.drawLine({100, 50}, {103, 52}, 3, LineShape::FilledBox);
    display.putBlock({101, 51}, block, c.action);
    EXPECT_EQ(pixelAt(display.page(0), 101, 51), c.result);
    EXPECT_EQ(pixelAt(display.page(0), 102, 51), c.result);
    // Neighbours of the block, in the same bytes of the original planes, stay as they were.
    for (const Point p : {Point{100, 51}, Point{103, 51}, Point{101, 50}, Point{101, 52}}) {
      EXPECT_EQ(pixelAt(display.page(0), p.x, p.y), 3);
    }
  }
}

TEST(PutBlock, TheWholeBlockMustLieOnTheScreen) {
  Display display = displayWithPicture();
  ImageBlock block = ImageBlock::withElements(2681);
  display.captureBlock({270, 118}, {315, 150}, block);
  // The lowest row that still fits: 167 + 33 - 1 = 199.
  display.putBlock({270, 167}, block, PutAction::Xor);  // bottom-right at (315, 199)
  const Page before = display.page(0);
  // Each position misses by one pixel on one side: 275 + 45 = 320 is past the right edge, 168 + 32
  // = 200 past the bottom, and the last two start at -1.
  for (const Point p : {Point{275, 118}, Point{270, 168}, Point{-1, 118}, Point{0, -1}}) {
    expectRefused([&] { display.putBlock(p, block, PutAction::Xor); });
  }
  // The copy was taken after the accepted put, so this shows that a refused put draws nothing, not
  // even the part that would fit.
  EXPECT_EQ(display.page(0), before);
}

TEST(ImageBlocks, RefuseRectanglesOffTheScreenAndBlocksNeverCaptured) {
  Display display = graphicsDisplay();
  ImageBlock block = ImageBlock::withElements(2681);
  for (const auto& corners :
       {std::pair{Point{-1, 0}, Point{10, 10}}, std::pair{Point{310, 190}, Point{320, 199}},
        std::pair{Point{0, 0}, Point{5, 200}}}) {
    expectRefused([&] { display.captureBlock(corners.first, corners.second, block); });
  }
  // Refused captures leave the width at 0, and putting such an empty block is refused as well.
  EXPECT_EQ(block.width, 0);
  expectRefused([&] { display.putBlock({0, 0}, block, PutAction::Xor); });
  ImageBlock whole = ImageBlock::withElements(2681);
  expectRefused([&] { display.captureBlock({0, 0}, {319, 199}, whole); });  // 32004 bytes
  // The full screen needs 40 * 4 * 200 + 4 = 32004 bytes, against the 2681 * 4 = 10724 the block
  // had. With the exact size both the capture and the put at (0, 0) must go through without
  // throwing.
  whole.capacityBytes = ImageBlock::storedSize(320, 200);
  display.captureBlock({0, 0}, {319, 199}, whole);
  display.putBlock({0, 0}, whole, PutAction::Copy);
}

}  // namespace
}  // namespace turfo
