// SPDX-License-Identifier: GPL-2.0-or-later
// The first six scenes on a fresh show: what they draw, how many random values they take, and
// when their sounds start.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <span>
#include <string_view>
#include <vector>

#include "show/show.h"
#include "sound/scripted_host.h"
#include "tests/sound/scripted_run.h"

namespace turfo {
namespace {

// The unit at which the last of `lengths` back-to-back tone calls returns: call k waits for
// the last unit of entry k - 2, and the entries sound from unit 1 without a break.
Unit lastCallReturn(std::span<const int> lengths) {
  return std::accumulate(lengths.begin(), lengths.end() - 2, Unit{0});
}

// The loader's sound lengths in units, step by step: a key click is two 3-unit tones.
constexpr std::array kLoaderLengths{
    1419, 33,   3,   3,   891,  // step 1: the pauses around the first click
    3,    3,    627, 3,   3,   462, 3,   3,   726, 3,   3,   3,   3,   3,    3, 3,   3,
    33,   3,    3,   528, 3,   3,   528, 3,   3,   363, 3,   3,   297, 3,    3, 264, 3,
    3,    396,  3,   3,   627, 3,   3,   594, 3,   3,   726, 660, 3,   1089,  // PRESS PLAY ON TAPE
    3,    1452,                                                               // SEARCHING
    330,  3,                                                                  // FOUND
};

class EarlyScenesTest : public ::testing::Test {
 protected:
  EarlyScenesTest() { host.attach(probe); }

  std::vector<testing::StartedSound> sounds() const { return testing::startedSounds(host); }
  int pixel(int page, int x, int y) const {
    return display.page(page)[static_cast<std::size_t>(y * kScreenWidth + x)];
  }
  // Plays the scenes up to, not including, `scene` in the show's order.
  void playUpTo(void (Show::*scene)()) {
    for (void (Show::*step)() : kOrder) {
      if (step == scene) return;
      (show.*step)();
    }
  }

  static constexpr std::array<void (Show::*)(), 6> kOrder{
      &Show::initGreetings,     &Show::prerenderScene, &Show::bootLoaderScene,
      &Show::loadingFlashScene, &Show::nightScene,     &Show::creditsScene};

  Display display;
  KeyBuffer keys;
  ScriptedHost host{keys};
  testing::UnitProbe probe;
  Show show{display, keys, host};
};

TEST_F(EarlyScenesTest, EachSceneDrawsItsShareOfRandomValues) {
  const std::array<std::uint64_t, 6> drawnAfter{26, 1346, 1346, 1682, 9969, 9969};
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    (show.*kOrder[i])();
    EXPECT_EQ(show.random().drawn(), drawnAfter[i]) << "scene " << i + 1;
  }
}

TEST_F(EarlyScenesTest, IntroDrawsOutOfSightAndLeavesPageSevenShown) {
  show.prerenderScene();
  EXPECT_EQ(display.mode(), ScreenMode::Graphics320);
  EXPECT_EQ(display.activePage(), 7);
  EXPECT_EQ(display.visiblePage(), 7);
  EXPECT_EQ(show.clock().now(), 0);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(EarlyScenesTest, RoadDashesMoveLeftFromPageToPageAndPageSevenHasNone) {
  struct DashedPage {
    int page;
    std::vector<int> dashRightEdges;
  };
  const std::vector<DashedPage> pages{
      {3, {39, 89, 139, 189, 239, 289}},
      {4, {24, 74, 124, 174, 224, 274}},
      {5, {12, 62, 112, 162, 212, 262, 312}},
      {6, {0, 50, 100, 150, 200, 250, 300}},
      {7, {}},
  };
  show.prerenderScene();
  const auto underAWheel = [](int x) { return (x >= 66 && x <= 114) || (x >= 188 && x <= 236); };
  for (const DashedPage& dashed : pages) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (underAWheel(x)) continue;
      bool dash = false;
      for (int right : dashed.dashRightEdges) dash = dash || (x <= right && x >= right - 40);
      for (int y = 158; y <= 160; ++y) {
        EXPECT_EQ(pixel(dashed.page, x, y), dash ? 14 : 8)
            << "page " << dashed.page << " x " << x << " y " << y;
      }
    }
  }
}

TEST_F(EarlyScenesTest, OneRoofLampGlowsOnPageFourAndTheOtherOnPageSix) {
  show.prerenderScene();
  // The glow's outer circle (radius 13) reaches left of the lamps, into the sky.
  for (int page = 3; page <= 7; ++page) {
    EXPECT_EQ(pixel(page, 214, 55), page == 4 ? 6 : 1) << "page " << page;
    EXPECT_EQ(pixel(page, 184, 55), page == 6 ? 6 : 1) << "page " << page;
  }
}

TEST_F(EarlyScenesTest, WindscreenFillStaysInsideTheWindows) {
  show.prerenderScene();
  struct Window {
    int left, top, right, bottom;
  };
  const std::array<Window, 3> windows{
      {{245, 60, 260, 100}, {215, 62, 240, 100}, {175, 62, 210, 100}}};
  for (int page = 3; page <= 7; ++page) {
    EXPECT_EQ(pixel(page, 251, 66), 9);
    EXPECT_EQ(pixel(page, 255, 95), 9);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        bool inside = false;
        for (const Window& w : windows) {
          inside = inside || (x >= w.left && x <= w.right && y >= w.top && y <= w.bottom);
        }
        if (!inside) {
          ASSERT_NE(pixel(page, x, y), 9) << "page " << page << " " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(EarlyScenesTest, TypingFollowsTheToneTimeline) {
  playUpTo(&Show::bootLoaderScene);
  // The block of cell (row 10, column 6) appears with step 2's "L\xDB", printed at unit 1455:
  // the frame that ends at unit 1455 still shows the block alone in column 5.
  std::vector<int> cellAtUnit(1458, -1);
  probe.onUnit = [&](Unit unit) {
    if (unit < static_cast<Unit>(cellAtUnit.size())) {
      cellAtUnit[static_cast<std::size_t>(unit)] = pixel(0, 40, 72);
    }
  };
  show.bootLoaderScene();
  EXPECT_EQ(cellAtUnit[1455], 0);
  EXPECT_EQ(cellAtUnit[1456], 9);

  const std::vector<std::pair<Unit, ToneEntry>> firstSounds{
      {1, {EntryKind::Tone, 19000, 1419}},   {1420, {EntryKind::Tone, 19000, 33}},
      {1453, {EntryKind::Tone, 40, 3}},      {1456, {EntryKind::Tone, 58, 3}},
      {1459, {EntryKind::Tone, 19000, 891}}, {2350, {EntryKind::Tone, 40, 3}},
      {2353, {EntryKind::Tone, 58, 3}},
  };
  const std::vector<testing::StartedSound> started = sounds();
  ASSERT_GE(started.size(), firstSounds.size());
  for (std::size_t i = 0; i < firstSounds.size(); ++i) {
    EXPECT_EQ(started[i].unit, firstSounds[i].first) << "sound " << i;
    EXPECT_EQ(started[i].entry, firstSounds[i].second) << "sound " << i;
  }
  // The last two tones are still queued when the scene returns.
  ASSERT_EQ(started.size(), kLoaderLengths.size() - 2);
  for (std::size_t i = 0; i < started.size(); ++i) {
    EXPECT_EQ(started[i].entry.length, kLoaderLengths[i]) << "sound " << i;
  }
  EXPECT_EQ(show.clock().now(), lastCallReturn(kLoaderLengths));
}

TEST_F(EarlyScenesTest, LoaderLeavesItsTextsAndSettings) {
  playUpTo(&Show::bootLoaderScene);
  show.bootLoaderScene();
  EXPECT_EQ(display.cursor(), (TextCursor{17, 1}));
  EXPECT_EQ(display.foreground(), 9);
  EXPECT_EQ(display.background(), 1);
  EXPECT_EQ(display.activePage(), 0);
  EXPECT_EQ(display.visiblePage(), 0);

  // What each row ends up showing, every typo and cursor covered by the blanks after it.
  auto expected = std::make_unique<Display>();
  expected->setScreen(ScreenMode::Graphics320);
  expected->drawLine(Point{0, 0}, Point{320, 200}, 9, LineShape::FilledBox);
  expected->drawLine(Point{30, 20}, Point{294, 180}, 0, LineShape::FilledBox);
  expected->setColour(9);
  const std::vector<std::pair<int, std::string_view>> rows{
      {5, "  **** MSDOS QBASIC V4.5 ****"},
      {7, " 640K RAM SYSTEM 523K BYTES FREE"},
      {9, "READY."},
      {10, "LOAF"},
      {11, "?SYNTAX ERRUR"},
      {13, "READY."},
      {14, "LOAD"},
      {15, "SEARCHING"},
      {16, "FOUND TURFOMAXIMATIC"},
  };
  for (const auto& [row, text] : rows) {
    expected->locate(row, 5);
    expected->printText(text, false);
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(pixel(0, x, y), expected->page(0)[static_cast<std::size_t>(y * kScreenWidth + x)])
          << x << "," << y;
    }
  }
}

TEST_F(EarlyScenesTest, EachFlashDrawsItsColourBeforeItsFrequency) {
  playUpTo(&Show::loadingFlashScene);
  const Unit loaderEnd = show.clock().now();
  RandomSource random;
  for (std::uint64_t i = 0; i < show.random().drawn(); ++i) random.nextRandom();
  std::vector<int> colours;
  std::vector<int> frequencies;
  for (int flash = 0; flash < 168; ++flash) {
    colours.push_back(integer(15.0 * random.nextRandom()));
    frequencies.push_back(integer(170.0 * random.nextRandom() + 16000.0));
  }
  const std::size_t soundsBefore = sounds().size();

  show.loadingFlashScene();

  // The loader's last two tones still sound first; then one 6-unit flash tone after another.
  EXPECT_EQ(show.clock().now() - loaderEnd, 330 + 3 + 166 * 6);
  const std::vector<testing::StartedSound> started = sounds();
  ASSERT_EQ(started.size(), soundsBefore + 2 + 166);
  for (std::size_t i = 0; i < 166; ++i) {
    const ToneEntry& entry = started[soundsBefore + 2 + i].entry;
    EXPECT_EQ(entry.frequency, frequencies[i]) << "flash " << i;
    EXPECT_EQ(entry.length, 6) << "flash " << i;
  }
  EXPECT_EQ(pixel(0, 0, 0), colours.back());
  EXPECT_EQ(pixel(0, 30, 20), 0);
}

// Rows 0..149 of a backdrop: the band rows are blue throughout (rays and stars may cross
// them, in other colours); the rows between and below have no blue.
void expectBands(const Display& display, int page, const std::vector<std::pair<int, int>>& bands) {
  for (int y = 0; y < 150; ++y) {
    bool band = false;
    for (const auto& [top, bottom] : bands) band = band || (y >= top && y <= bottom);
    int blue = 0;
    int black = 0;
    for (int x = 0; x < kScreenWidth; ++x) {
      const int colour = display.page(page)[static_cast<std::size_t>(y * kScreenWidth + x)];
      blue += colour == 1 ? 1 : 0;
      black += colour == 0 ? 1 : 0;
    }
    if (band) {
      EXPECT_EQ(black, 0) << "page " << page << " row " << y;
      EXPECT_GT(blue, 200) << "page " << page << " row " << y;
    } else {
      EXPECT_EQ(blue, 0) << "page " << page << " row " << y;
    }
  }
}

TEST_F(EarlyScenesTest, SkyBandsThinOutDownwards) {
  playUpTo(&Show::nightScene);
  show.nightScene();
  expectBands(display, 0,
              {{0, 23}, {24, 30}, {32, 37}, {40, 44}, {48, 51}, {56, 58}, {64, 65}, {72, 72}});
  expectBands(display, 1, {{0, 5}, {8, 12}, {16, 19}, {24, 26}, {32, 33}, {40, 40}});
}

TEST_F(EarlyScenesTest, NightGroundIsStripedInBothDirections) {
  playUpTo(&Show::nightScene);
  show.nightScene();
  for (int y = 150; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int stripe = (y - 150) % 3 == 2 ? 0 : 2;
      ASSERT_EQ(pixel(1, x, y), x % 2 == 0 ? 0 : stripe) << x << "," << y;
    }
  }
}

TEST_F(EarlyScenesTest, MowerIsCapturedWholeAndErased) {
  playUpTo(&Show::nightScene);
  show.nightScene();
  const ImageBlock& mower = show.state().mowerImage;
  ASSERT_EQ(mower.width, 46);
  ASSERT_EQ(mower.height, 33);
  const auto at = [&](int x, int y) { return mower.pixels[static_cast<std::size_t>(y * 46 + x)]; };
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(0, 32), 3);                  // the ground's top row
  EXPECT_EQ(at(275 - 270, 147 - 118), 7);   // a wheel's hub
  EXPECT_EQ(at(310 - 270, 122 - 118), 12);  // the head
  for (int y = 118; y < 150; ++y) {
    for (int x = 270; x <= 315; ++x) ASSERT_EQ(pixel(0, x, y), 0) << x << "," << y;
  }
  for (int x = 270; x <= 315; ++x) {
    EXPECT_TRUE(pixel(0, x, 150) == 0 || pixel(0, x, 150) == 10) << x;
  }
  EXPECT_EQ(display.activePage(), 0);
  EXPECT_EQ(display.visiblePage(), 0);
  EXPECT_EQ(display.foreground(), 15);
  EXPECT_EQ(display.background(), 9);
}

TEST_F(EarlyScenesTest, CreditsLeaveRowFourteenBlankAndRowThirteenUntouched) {
  playUpTo(&Show::creditsScene);
  const Page before = display.page(0);
  // Which text colours row 14 shows as time goes on: 1 for white, 2 for light green.
  std::vector<int> row14Shows;
  probe.onUnit = [&](Unit) {
    int shows = 0;
    for (int y = 104; y < 112; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        shows |= pixel(0, x, y) == 15 ? 1 : pixel(0, x, y) == 10 ? 2 : 0;
      }
    }
    if (row14Shows.empty() || row14Shows.back() != shows) row14Shows.push_back(shows);
  };
  show.creditsScene();

  EXPECT_EQ(display.cursor(), (TextCursor{15, 1}));
  EXPECT_EQ(display.foreground(), 15);
  EXPECT_EQ(display.background(), 9);
  for (int y = 96; y < 104; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const auto index = static_cast<std::size_t>(y * kScreenWidth + x);
      ASSERT_EQ(display.page(0)[index], before[index]) << x << "," << y;
    }
  }
  for (int y = 104; y < 112; ++y) {
    for (int x = 0; x <= 311; ++x) ASSERT_EQ(pixel(0, x, y), 0) << x << "," << y;
  }
  // The credits and the title in white, the title in green, then the yellow event line.
  EXPECT_EQ(row14Shows, (std::vector<int>{1, 2, 0}));
}

}  // namespace
}  // namespace turfo
