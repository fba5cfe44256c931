// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "display/display.h"
#include "display/private/glyphs.h"
#include "support/show_error.h"
#include "tests/display/page_pixels.h"

namespace turfo {
namespace {

using testing::graphicsDisplay;
using testing::pixelAt;

// Prints through a Display and checks which cells the characters fill, what pixels or text cells
// they leave, and where the cursor stops. Rows run from 1 to 25 and columns from 1 to 40; column
// 41 stands for a full row whose next character has not yet moved on. cellShows compares a
// graphics cell with the glyph table, while the Text40 tests read the stored characters and
// attributes directly.
constexpr std::string_view kFullBlock = "\xDB";

// Whether the cell at (row, column) shows glyph `code` in `colour`, every other pixel 0.
::testing::AssertionResult cellShows(const Page& page, int row, int column, std::uint8_t code,
                                     int colour) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The top bit is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
      const bool set = (kGlyphs8x8[code][static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      // Cells count from 1, pixels from 0: column 3 covers x 16 to 23, and row 2 covers y 8 to 15.
      const int px = (column - 1) * 8 + x;
      const int py = (row - 1) * 8 + y;
      if (pixelAt(page, px, py) != (set ? colour : 0)) {
        return ::testing::AssertionFailure()
               << "pixel (" << px << ", " << py << ") is " << int{pixelAt(page, px, py)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct PrintCase {
  TextCursor start;
  // At least 1, because the text is one 'A' and length - 1 times 'b'.
  int length;
  bool lineBreak;
  TextCursor firstCharacter;  // where the first character lands
  TextCursor end;
};

class PrintTextPlacement : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintTextPlacement, FitAndWrapRules) {
  const PrintCase& c = GetParam();
  Display display = graphicsDisplay();
  // locate refuses column 41, so that start is reached by going to column 40 and printing one
  // character there.
  display.locate(c.start.row, std::min(c.start.column, 40));
  if (c.start.column == 41) display.printText("x", false);
  const std::string text = "A" + std::string(static_cast<std::size_t>(c.length - 1), 'b');
  display.printText(text, c.lineBreak);
  EXPECT_TRUE(cellShows(display.page(0), c.firstCharacter.row, c.firstCharacter.column, 'A', 15));
  EXPECT_EQ(display.cursor(), c.end);
}

// Text that does not fit the rest of a row, but would fit a whole one, starts on the next. From
// column 35, six characters end in column 40 and stay; seven would need column 41, so they move to
// row 6 and end at column 8. Forty-five fit no row, so 40 stay on row 5 and 5 go to row 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintTextPlacement,
    ::testing::Values(PrintCase{{13, 6}, 39, false, {14, 1}, {14, 40}},  // does not fit: next row
                      PrintCase{{1, 1}, 40, false, {1, 1}, {1, 41}},     // a full row
                      PrintCase{{1, 1}, 40, true, {1, 1}, {2, 1}},       // then one row down only
                      PrintCase{{5, 35}, 6, false, {5, 35}, {5, 41}},    // fits exactly
                      PrintCase{{5, 35}, 7, false, {6, 1}, {6, 8}},      // one too many
                      PrintCase{{5, 1}, 45, false, {5, 1}, {6, 6}},      // too long: wraps
                      PrintCase{{5, 41}, 1, true, {6, 1}, {7, 1}},       // full row, one character
                      PrintCase{{25, 1}, 3, false, {25, 1}, {25, 4}}));  // row 25 takes text

TEST(PrintText, CharacterAfterAFullRowGoesToTheNextRow) {
  Display display = graphicsDisplay();
  display.printText(std::string(40, 'b'), false);
  display.printText("A", false);
  EXPECT_TRUE(cellShows(display.page(0), 2, 1, 'A', 15));
  EXPECT_EQ(display.cursor(), (TextCursor{2, 2}));
}

TEST(PrintText, EmptyTextWithLineBreakOnlyMovesDown) {
  Display display = graphicsDisplay();
  display.locate(3, 9);
  display.printText("", true);
  EXPECT_EQ(display.cursor(), (TextCursor{4, 1}));
  display.printText("", false);
  EXPECT_EQ(display.cursor(), (TextCursor{4, 1}));
}

TEST(PrintText, CarriageReturnAndLineFeedBreakTheLine) {
  Display display = graphicsDisplay();
  display.locate(3, 5);
  // 'b' fills (3, 5); the carriage return alone already moves to (4, 1), and the line feed after
  // 'A' moves to (5, 1).
  display.printText("b\rA\nA", false);
  EXPECT_TRUE(cellShows(display.page(0), 4, 1, 'A', 15));
  EXPECT_TRUE(cellShows(display.page(0), 5, 1, 'A', 15));
  EXPECT_EQ(display.cursor(), (TextCursor{5, 2}));
}

TEST(PrintText, PaintsTheWholeCellSoBlanksEraseToZero) {
  Display display = graphicsDisplay();
  display.setColour(4, 1);
  display.locate(2, 3);
  display.printText("\xDB\xDB", false);  // two full blocks
  EXPECT_TRUE(cellShows(display.page(0), 2, 3, 0xDB, 4));
  display.setColour(2);
  // Going back over the blocks shows that unset pixels are written too: otherwise colour 4 would
  // remain around the 'A' and under the blank.
  display.locate(2, 3);
  display.printText("A ", false);
  EXPECT_TRUE(cellShows(display.page(0), 2, 3, 'A', 2));
  EXPECT_TRUE(cellShows(display.page(0), 2, 4, ' ', 2));
}

TEST(PrintText, GoesToTheActivePageNotTheVisibleOne) {
  Display display = graphicsDisplay();
  display.setScreen({}, {}, 2, 7);
  display.printText("A", false);
  EXPECT_TRUE(cellShows(display.page(2), 1, 1, 'A', 15));
  EXPECT_EQ(testing::litPixels(display.page(7)).size(), 0u);
}

// A full block in every text row, each in its own column and colour, so that a moved row can be
// recognised.
Display displayWithNumberedRows() {
  Display display = graphicsDisplay();
  for (int row = 1; row <= 25; ++row) {
    // Runs from 1 to 15 and never gives the background 0: row 14 gets 15, row 15 gets 1. Rows 1
    // and 16 share colour 2 but differ in column.
    display.setColour(row % 15 + 1);
    display.locate(row, row);
    display.printText(kFullBlock, false);
  }
  return display;
}

void expectScrolledOnce(const Page& before, const Page& after) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      int expected = 0;
      // Rows 1 to 23 take the row below, row 24 (y 184 to 191) becomes 0, and row 25 (y from 192)
      // stays.
      if (y < 184) expected = pixelAt(before, x, y + 8);
      if (y >= 192) expected = pixelAt(before, x, y);
      ASSERT_EQ(pixelAt(after, x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(PrintText, LineBreakOnRow24Or25ScrollsRowsOneTo24) {
  for (const int row : {24, 25}) {
    Display display = displayWithNumberedRows();
    const Page before = display.page(0);
    display.locate(row, 10);
    display.printText("", true);
    expectScrolledOnce(before, display.page(0));
    EXPECT_EQ(display.cursor(), (TextCursor{24, 1}));
  }
}

TEST(PrintText, Text40StoresCharactersWithTheCurrentColours) {
  Display display = graphicsDisplay();
  display.setScreen(ScreenMode::Text40);
  display.locate(11, 1);
  display.printText("LO", false);
  display.setColour(14, 9);
  display.printText("L", false);
  const TextScreen& screen = display.textScreen();
  // The index is (row - 1) * 40 + column - 1, so (11, 1) is 400. The attribute is the foreground
  // plus 16 times the background, where 9 is stored as 1: 14 + 16 = 30.
  EXPECT_EQ(screen[400], (TextCell{'L', 7}));
  EXPECT_EQ(screen[401], (TextCell{'O', 7}));
  EXPECT_EQ(screen[402], (TextCell{'L', 14 + 16 * 1}));
}

TEST(PrintText, Text40ScrollMovesRowsUpAndBlanksRow24) {
  Display display = graphicsDisplay();
  display.setScreen(ScreenMode::Text40);
  for (int row = 1; row <= 25; ++row) {
    display.locate(row, 1);
    display.printText(std::string(1, static_cast<char>('A' + row)), false);
  }
  display.locate(24, 2);
  display.printText("", true);
  const TextScreen& screen = display.textScreen();
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(screen[static_cast<std::size_t>((row - 1) * 40)].character, 'A' + row + 1);
  }
  EXPECT_EQ(screen[23 * 40], (TextCell{32, 7}));
  EXPECT_EQ(screen[24 * 40].character, 'A' + 25);
}

TEST(Locate, KeepsAnOmittedCoordinateIncludingColumn41) {
  Display display = graphicsDisplay();
  display.printText(std::string(40, 'b'), false);
  // An omitted column keeps 41, though 41 as an argument is refused.
  display.locate(7);
  EXPECT_EQ(display.cursor(), (TextCursor{7, 41}));
  display.locate({}, 3);
  EXPECT_EQ(display.cursor(), (TextCursor{7, 3}));
  display.locate(25, 40);
  EXPECT_EQ(display.cursor(), (TextCursor{25, 40}));
}

TEST(Locate, RejectsPositionsOffTheGrid) {
  Display display = graphicsDisplay();
  display.locate(3, 4);
  const std::pair<std::optional<int>, std::optional<int>> bad[] = {
      {0, 1}, {26, 1}, {1, 0}, {1, 41}, {-1, {}}, {{}, 41}, {26, 41}};
  for (const auto& [row, column] : bad) {
    EXPECT_THROW(display.locate(row, column), ShowError);
    // A refused call moves neither coordinate, even when one of them is valid, as row 1 is in {1,
    // 41}.
    EXPECT_EQ(display.cursor(), (TextCursor{3, 4}));
  }
}

TEST(PrintNumber, AppliesTheFitRuleToTheWholeNumber) {
  Display display = graphicsDisplay();
  display.locate(1, 37);
  display.printNumber(487);
  // 487 takes five cells with the blank before it, and only columns 37 to 40 are left on row 1, so
  // all of it moves to row 2 and ends at column 6.
  EXPECT_EQ(display.cursor(), (TextCursor{2, 6}));
  EXPECT_TRUE(cellShows(display.page(0), 2, 1, ' ', 15));
  EXPECT_TRUE(cellShows(display.page(0), 2, 2, '4', 15));
  EXPECT_TRUE(cellShows(display.page(0), 2, 4, '7', 15));
}

}  // namespace
}  // namespace turfo
