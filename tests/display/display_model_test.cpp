// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "display/display.h"
#include "support/show_error.h"
#include "tests/display/page_pixels.h"

namespace turfo {
namespace {

using testing::graphicsDisplay;
using testing::pixelAt;

// Checks how the mode, colour switch, pages, colours and cursors change together under setScreen,
// setColour and clearScreen. Each test puts a Display into a known state, makes further calls and
// reads the state back, so the order of calls within a test is part of the case. An argument
// written {} is one left out. A printed kFullBlock serves as a marker: it sets pixel (0, 0) of its
// page when printed at the home position, which shows later whether that page was drawn on or
// cleared.
constexpr char kFullBlock = '\xDB';

bool allZero(const Page& page) {
  return std::all_of(page.begin(), page.end(), [](std::uint8_t v) { return v == 0; });
}

// The failure line is reached only when the call returns normally, so an accepted argument cannot
// pass unnoticed. An exception of another type is not caught here and fails the calling test.
void expectIllegal(auto&& call) {
  try {
    call();
    ADD_FAILURE() << "no error raised";
  } catch (const ShowError& error) {
    EXPECT_EQ(error.kind(), ShowErrorKind::IllegalFunctionCall);
    EXPECT_STREQ(error.what(), "Illegal function call");
  }
}

TEST(SetScreen, FirstGraphicsModeKeepsTheConsoleCursorOfPageZero) {
  Display display;
  EXPECT_EQ(display.mode(), ScreenMode::Console);
  EXPECT_EQ(display.foreground(), 7);
  display.locate(5, 7);
  display.setScreen(ScreenMode::Graphics320);
  EXPECT_EQ(display.mode(), ScreenMode::Graphics320);
  EXPECT_EQ(display.colourSwitch(), 0);
  EXPECT_EQ(display.activePage(), 0);
  EXPECT_EQ(display.visiblePage(), 0);
  EXPECT_EQ(display.foreground(), 15);
  EXPECT_EQ(display.background(), 0);
  EXPECT_EQ(display.graphicsCursor(), (Point{160, 100}));
  EXPECT_EQ(display.cursor(), (TextCursor{5, 7}));
  for (int page = 0; page < kPageCount; ++page) EXPECT_TRUE(allZero(display.page(page)));
}

TEST(SetScreen, SameModeAndPagesChangeNothingNotEvenTheForeground) {
  Display display = graphicsDisplay();
  display.setScreen(ScreenMode::Graphics320, {}, 2);
  // Colour 3 is the probe: a call below that was taken for a change of page or mode would put the
  // foreground back to 15.
  display.setColour(3);
  display.setScreen(ScreenMode::Graphics320, {}, 2);
  display.setScreen({}, {}, 2, 2);
  // The switch is already 0 in this state, so naming it is no change either.
  display.setScreen({}, 0);
  display.setScreen({});
  EXPECT_EQ(display.foreground(), 3);
  EXPECT_EQ(display.activePage(), 2);
}

TEST(SetScreen, ModeAloneWithinGraphicsKeepsThePages) {
  Display display = graphicsDisplay();
  display.setScreen(ScreenMode::Graphics320, {}, 2, 5);
  display.setColour(3);
  // The mode given without pages: the pages stay, as mode and switch are unchanged.
  display.setScreen(ScreenMode::Graphics320);
  EXPECT_EQ(display.foreground(), 3);
  EXPECT_EQ(display.activePage(), 2);
  EXPECT_EQ(display.visiblePage(), 5);
}

TEST(SetScreen, AnotherPageResetsForegroundAndKeepsPagesAndBackground) {
  Display display = graphicsDisplay();
  // Printed before the page change, in foreground 15, to show afterwards that page 0 keeps its
  // pixels.
  display.printText(std::string(1, kFullBlock), false);
  display.setColour(3, 9);
  display.setScreen(ScreenMode::Graphics320, {}, 1);
  EXPECT_EQ(display.foreground(), 15);
  EXPECT_EQ(display.background(), 9);
  EXPECT_EQ(display.activePage(), 1);
  EXPECT_EQ(display.visiblePage(), 1);  // the active page alone also becomes visible
  EXPECT_EQ(pixelAt(display.page(0), 0, 0), 15);
  // Page 1 still holds zeros although the background is 9: the background colour is not written
  // into the pixels.
  EXPECT_TRUE(allZero(display.page(1)));
}

TEST(SetScreen, VisiblePageCanDifferFromActivePage) {
  Display display = graphicsDisplay();
  display.setScreen(ScreenMode::Graphics320, {}, 3, 7);
  EXPECT_EQ(display.activePage(), 3);
  EXPECT_EQ(display.visiblePage(), 7);
  display.printText(std::string(1, kFullBlock), false);
  EXPECT_EQ(pixelAt(display.page(3), 0, 0), 15);
  EXPECT_TRUE(allZero(display.page(7)));
}

TEST(SetScreen, EachPageResumesItsOwnTextCursor) {
  Display display = graphicsDisplay();
  display.locate(5, 6);
  display.setScreen({}, {}, 1);
  EXPECT_EQ(display.cursor(), (TextCursor{1, 1}));
  display.locate(10, 40);
  display.printText("x", false);
  display.setScreen({}, {}, 0);
  EXPECT_EQ(display.cursor(), (TextCursor{5, 6}));
  display.setScreen({}, {}, 1);
  // Printing one character at column 40 moved the cursor on, so the page resumes at column 41, not
  // where locate put it.
  EXPECT_EQ(display.cursor(), (TextCursor{10, 41}));
}

TEST(SetScreen, ColourSwitchChangeInGraphicsReturnsToPageZeroWithoutClearing) {
  Display display = graphicsDisplay();
  display.setScreen({}, {}, 3);
  display.printText(std::string(1, kFullBlock), false);
  // Only the switch is given, yet its change from 0 to 1 also leaves page 3 for page 0.
  display.setScreen({}, 1);
  EXPECT_EQ(display.colourSwitch(), 1);
  EXPECT_EQ(display.activePage(), 0);
  EXPECT_EQ(display.visiblePage(), 0);
  EXPECT_EQ(pixelAt(display.page(3), 0, 0), 15);
}

TEST(SetScreen, EnteringText40ClearsEverythingAndKeepsTheActivePagesCursor) {
  Display display = graphicsDisplay();
  display.setColour(4, 9);
  display.locate(11, 1);
  display.printText(std::string(1, kFullBlock), false);
  display.setScreen(ScreenMode::Text40);
  EXPECT_EQ(display.mode(), ScreenMode::Text40);
  // No switch was given: entering Text40 sets it to 1 by itself, whereas the first graphics mode
  // starts with 0.
  EXPECT_EQ(display.colourSwitch(), 1);
  EXPECT_EQ(display.foreground(), 7);
  EXPECT_EQ(display.background(), 0);
  // The block printed at (11, 1) had moved the cursor one column, and that position outlives the
  // clearing.
  EXPECT_EQ(display.cursor(), (TextCursor{11, 2}));
  // A cleared cell holds character 32, a space, with 7, the same number as the foreground now in
  // force.
  for (const TextCell& cell : display.textScreen()) EXPECT_EQ(cell, (TextCell{32, 7}));
  for (int page = 0; page < kPageCount; ++page) EXPECT_TRUE(allZero(display.page(page)));
}

TEST(SetScreen, ModeChangeResetsTheCursorsOfAllButThePreviouslyActivePage) {
  Display display = graphicsDisplay();
  display.locate(11, 1);
  display.setScreen({}, {}, 2);
  // Page 2 is the active one when the mode changes, so (4, 4) survives while the (11, 1) left on
  // page 0 is lost.
  display.locate(4, 4);
  display.setScreen(ScreenMode::Text40);  // page 0 becomes active with a fresh cursor
  EXPECT_EQ(display.activePage(), 0);
  EXPECT_EQ(display.cursor(), (TextCursor{1, 1}));
  display.setScreen({}, {}, 2);
  EXPECT_EQ(display.cursor(), (TextCursor{4, 4}));
}

TEST(SetScreen, ColourSwitchChangeInText40ClearsTheScreen) {
  Display display = graphicsDisplay();
  display.setScreen(ScreenMode::Text40);
  display.printText("HELLO", false);
  // Text40 was entered with the switch at 1, so 0 is a real change and clears the text.
  display.setScreen({}, 0);
  EXPECT_EQ(display.colourSwitch(), 0);
  EXPECT_EQ(display.textScreen()[0], (TextCell{32, 7}));
  // The cursor is not homed by this clearing: five letters from column 1 leave it at column 6.
  EXPECT_EQ(display.cursor(), (TextCursor{1, 6}));
}

TEST(SetScreen, OutOfRangePagesFailAndLeaveTheModeInForce) {
  Display display = graphicsDisplay();
  // Pages 2 and 4 and colour 3 all differ from the defaults, so a refused call that had changed
  // part of the state would show below.
  display.setScreen({}, {}, 2, 4);
  display.setColour(3);
  expectIllegal([&] { display.setScreen(ScreenMode::Text40, {}, 8); });
  expectIllegal([&] { display.setScreen(ScreenMode::Text40, {}, -1); });
  // Active page 1 is valid and only the visible page is not; the active page must still stay at 2.
  expectIllegal([&] { display.setScreen({}, {}, 1, 8); });
  // The console is only a starting state; setScreen refuses to go back to it.
  expectIllegal([&] { display.setScreen(ScreenMode::Console); });
  EXPECT_EQ(display.mode(), ScreenMode::Graphics320);
  EXPECT_EQ(display.activePage(), 2);
  EXPECT_EQ(display.visiblePage(), 4);
  EXPECT_EQ(display.foreground(), 3);
}

TEST(SetColour, GraphicsSetsForegroundAndPaletteBackground) {
  Display display = graphicsDisplay();
  display.setColour(4);
  EXPECT_EQ(display.foreground(), 4);
  EXPECT_EQ(display.background(), 0);
  display.setColour({}, 9);
  EXPECT_EQ(display.foreground(), 4);
  EXPECT_EQ(display.background(), 9);
  expectIllegal([&] { display.setColour(16); });
  expectIllegal([&] { display.setColour(-1); });
  // Foreground 2 is valid by itself. Storing it before the background has been checked would leave
  // 2 behind after the error.
  expectIllegal([&] { display.setColour(2, 16); });
  EXPECT_EQ(display.foreground(), 4);  // a failed call sets neither colour
  EXPECT_EQ(display.background(), 9);
}

TEST(SetColour, Text40AcceptsBlinkingForegrounds) {
  Display display = graphicsDisplay();
  display.setScreen(ScreenMode::Text40);
  // 31 is the highest foreground in Text40, against 15 in graphics, while the background limit
  // stays at 15 in both.
  display.setColour(31, 15);
  EXPECT_EQ(display.foreground(), 31);
  expectIllegal([&] { display.setColour(32); });
  expectIllegal([&] { display.setColour({}, 16); });
}

TEST(ClearScreen, ClearsOnlyTheActivePageAndHomesItsCursor) {
  Display display = graphicsDisplay();
  display.printText(std::string(1, kFullBlock), false);
  display.setScreen({}, {}, 1);
  display.setColour({}, 9);
  display.locate(7, 8);
  display.printText(std::string(1, kFullBlock), false);
  display.clearScreen();
  EXPECT_TRUE(allZero(display.page(1)));
  // The block on page 0 was printed before the switch to page 1 and must outlast the clearing
  // there.
  EXPECT_EQ(pixelAt(display.page(0), 0, 0), 15);
  EXPECT_EQ(display.cursor(), (TextCursor{1, 1}));
  EXPECT_EQ(display.graphicsCursor(), (Point{160, 100}));
  EXPECT_EQ(display.background(), 9);
}

}  // namespace
}  // namespace turfo
