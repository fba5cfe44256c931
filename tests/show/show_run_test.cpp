// SPDX-License-Identifier: GPL-2.0-or-later
// The whole show, played through a scripted host: what it draws, plays and counts, and how
// the space bar and other keys change its course.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "tests/show/whole_show_run.h"

namespace turfo::testing {
namespace {

// Plays whole shows and compares what they leave behind with fixed numbers, freshly printed pages
// and one another. One run without keys, the baseline, is played per test suite and shared by its
// tests, with an observer that stores show values as scenes end, before later scenes change them.
// Tests that press a key or stop the show pick the moment from the end units of the baseline's
// scenes, then play a run of their own. The helpers turn recorded sounds into run lengths and
// pages into cell comparisons.
constexpr int kGrowthToneLength = 3;  // 0.1 clock ticks
constexpr int kFireToneLength = 6;    // 0.2 clock ticks

struct ToneRun {
  std::size_t length = 0;
  int lastFrequency = 0;
  friend bool operator==(const ToneRun&, const ToneRun&) = default;
};

// Runs of at least two consecutive tones of `length` units whose frequencies rise strictly
// from `first` Hz: the growth passes, each tone pitched by the rising grass.
std::vector<ToneRun> risingRuns(const std::vector<StartedSound>& sounds, int first, int length) {
  // A run starts only at a tone of exactly `first` Hz and goes on while the length stays the same
  // and the pitch rises. For 50, 54, 57, 50 the result is {3, 57}; the closing 50 stands alone and
  // is dropped.
  std::vector<ToneRun> runs;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].entry.frequency != first || sounds[i].entry.length != length) continue;
    std::size_t end = i + 1;
    while (end < sounds.size() && sounds[end].entry.length == length &&
           sounds[end].entry.frequency > sounds[end - 1].entry.frequency) {
      ++end;
    }
    if (end - i >= 2) runs.push_back({end - i, sounds[end - 1].entry.frequency});
    // Goes to the last tone of the run; the loop's ++i then reaches the first tone after it, which
    // may start a run itself.
    i = end - 1;
  }
  return runs;
}

// Lengths of the runs of at least two consecutive crackle tones: 37 to 47 Hz, 0.2 ticks.
std::vector<std::size_t> crackleRuns(const std::vector<StartedSound>& sounds) {
  std::vector<std::size_t> runs;
  std::size_t current = 0;
  const auto close = [&] {
    if (current >= 2) runs.push_back(current);
    current = 0;
  };
  for (const StartedSound& sound : sounds) {
    const bool crackle = sound.entry.length == kFireToneLength && sound.entry.frequency >= 37 &&
                         sound.entry.frequency <= 47;
    if (crackle) {
      ++current;
    } else {
      close();
    }
  }
  close();
  return runs;
}

// Page 0 of a fresh display with `text` printed at (row, column) in `colour`.
Page printedAlone(int row, int column, std::string_view text, int colour) {
  auto display = std::make_unique<Display>();
  display->setScreen(ScreenMode::Graphics320);
  display->setColour(colour);
  display->locate(row, column);
  display->printText(text, false);
  return display->page(0);
}

// Whether the text cells (row, firstColumn..lastColumn) of two pages hold the same pixels.
bool cellsEqual(const Page& a, const Page& b, int row, int firstColumn, int lastColumn) {
  // Rows and columns count from 1 and a cell is 8 by 8 pixels: row 13, columns 8 to 32 covers y 96
  // to 103 and x 56 to 255.
  for (int y = 8 * (row - 1); y < 8 * row; ++y) {
    for (int x = 8 * (firstColumn - 1); x < 8 * lastColumn; ++x) {
      const auto index = static_cast<std::size_t>(y * kScreenWidth + x);
      if (a[index] != b[index]) return false;
    }
  }
  return true;
}

const TextCell& textCell(const Display& display, int row, int column) {
  return display.textScreen()[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
}

// The mode check is fatal so that the cells are read only in text mode; it leaves just this
// helper, and the calling test goes on. Cells after the last letter aren't looked at.
void expectFarewell(const Display& display) {
  constexpr std::string_view kFarewell = "LOL... U IN SCREEN MODE 40 COL";
  ASSERT_EQ(display.mode(), ScreenMode::Text40);
  for (std::size_t i = 0; i < kFarewell.size(); ++i) {
    const TextCell& cell = textCell(display, 11, static_cast<int>(i) + 1);
    EXPECT_EQ(cell.character, static_cast<std::uint8_t>(kFarewell[i])) << "column " << i + 1;
    EXPECT_EQ(cell.attribute, 14) << "column " << i + 1;
  }
}

void expectSameRun(const WholeShowRun& a, const WholeShowRun& b) {
  EXPECT_EQ(a.sounds(), b.sounds());
  for (int page = 0; page < kPageCount; ++page) {
    EXPECT_EQ(a.display.page(page), b.display.page(page)) << "page " << page;
  }
  EXPECT_EQ(a.display.textScreen(), b.display.textScreen());
}

// Values read from the show as each scene ends.
struct SceneReadings {
  std::uint64_t randomDrawnBeforeGrowth = 0;
  std::vector<int> greetingRows;
  Single dayCounterAfterMowing = 0;
  Single dayCounterAfterOvergrowth = 0;
  Single grassHeightAfterOvergrowth = 0;
};

class ShowRunTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once for each suite, and the derived fixture inherits it, so the
  // baseline is played again for SpaceBeforeTheScrollerTest. Tests share the run and must not
  // change it.
  static void SetUpTestSuite() {
    baseline_ = std::make_unique<WholeShowRun>();
    readings_ = std::make_unique<SceneReadings>();
    baseline_->observer.onScene = [](const SceneEnd& end, const Show& show) {
      SceneReadings& readings = *readings_;
      if (end.scene == "initGreetings") {
        for (const Greeting& greeting : show.state().greetings) {
          readings.greetingRows.push_back(integer(greeting.row));
        }
      } else if (end.scene == "creditsScene") {
        readings.randomDrawnBeforeGrowth = show.random().drawn();
      } else if (end.scene == "growAndMowScene") {
        readings.dayCounterAfterMowing = show.state().dayCounter;
      } else if (end.scene == "overgrowthScene") {
        readings.dayCounterAfterOvergrowth = show.state().dayCounter;
        readings.grassHeightAfterOvergrowth = show.state().grassHeight;
      }
    };
    baselineEnding_ = baseline_->play();
  }
  static void TearDownTestSuite() {
    baseline_.reset();
    readings_.reset();
  }

  // ASSERT_TRUE can't be used in a function that returns a value, so a scene that never ended is
  // recorded as a failure and 0 is returned.
  static Unit baselineEndOf(std::string_view scene) {
    const std::optional<Unit> unit = baseline_->endOf(scene);
    EXPECT_TRUE(unit.has_value()) << scene;
    return unit.value_or(0);
  }

  static std::unique_ptr<WholeShowRun> baseline_;
  static std::unique_ptr<SceneReadings> readings_;
  static ShowEnding baselineEnding_;
};

std::unique_ptr<WholeShowRun> ShowRunTest::baseline_;
std::unique_ptr<SceneReadings> ShowRunTest::readings_;
ShowEnding ShowRunTest::baselineEnding_{};

TEST_F(ShowRunTest, WithoutKeysEveryScenePlaysAndTheFarewellEndsTheShow) {
  const std::vector<std::string_view> returning{
      "initGreetings", "prerenderScene", "bootLoaderScene", "loadingFlashScene",
      "nightScene",    "creditsScene",   "growAndMowScene", "overgrowthScene",
      "lighterScene",  "wildfireScene",  "greetingsScene",  "fireEngineScene",
  };
  ASSERT_EQ(baseline_->observer.ends.size(), returning.size());
  for (std::size_t i = 0; i < returning.size(); ++i) {
    EXPECT_EQ(baseline_->observer.ends[i].scene, returning[i]);
    EXPECT_EQ(baseline_->observer.ends[i].step, static_cast<int>(i) + 1);
  }
  // closingScene does not return: it ends the show.
  EXPECT_TRUE(baseline_->observer.endingUnit.has_value());
  EXPECT_EQ(baselineEnding_.reason, ShowEndReason::FarewellLine);
  EXPECT_EQ(baselineEnding_.unit, baseline_->observer.endingUnit);
  expectFarewell(baseline_->display);
}

// The counter's 158 equals the length of the third mowing pass, and the overgrowth adds 329, which
// is 7 for each of its 47 tones. The height is compared exactly, so 15.100006 includes the
// rounding of single-precision steps.
TEST_F(ShowRunTest, CountersCarryTheirValuesFromSceneToScene) {
  EXPECT_EQ(readings_->randomDrawnBeforeGrowth, 9969U);
  EXPECT_EQ(readings_->dayCounterAfterMowing, 158.0F);
  EXPECT_EQ(readings_->dayCounterAfterOvergrowth, 487.0F);
  EXPECT_EQ(readings_->grassHeightAfterOvergrowth, 15.100006F);
}

// The overgrowth's 47 tones rise 46 times from 50 to 740 Hz, on average by 15 Hz or 0.3 of grass
// height. Its last tone stands for height 14.8, and one more step gives the 15.1 the scene ends
// with.
TEST_F(ShowRunTest, GrowthPassesRunTheirSinglePrecisionIterationCounts) {
  // Growth tones are 50 x grassHeight: the three mowing passes, then the overgrowth.
  const std::vector<ToneRun> expected{{100, 397}, {129, 498}, {158, 599}, {47, 740}};
  EXPECT_EQ(risingRuns(baseline_->sounds(), 50, kGrowthToneLength), expected);
}

TEST_F(ShowRunTest, FireFrontsRunTheirFrameCounts) {
  EXPECT_EQ(crackleRuns(baseline_->sounds()), (std::vector<std::size_t>{1401, 1267}));
}

TEST_F(ShowRunTest, GreetingRowsComeFromTheFirstRandomValues) {
  const std::vector<int> expected{3, 3, 2, 2, 4, 1, 4, 4, 4, 1, 3, 4,
                                  4, 2, 5, 4, 1, 5, 2, 3, 4, 1, 3, 3};
  EXPECT_EQ(readings_->greetingRows, expected);
}

// The tests with keys rely on this: a unit taken from the baseline points into the same scene of
// another run only if runs repeat exactly.
TEST_F(ShowRunTest, TwoRunsAreIdentical) {
  auto again = std::make_unique<WholeShowRun>();
  EXPECT_EQ(again->play(), baselineEnding_);
  expectSameRun(*baseline_, *again);
}

TEST_F(ShowRunTest, SpaceDuringTheBootLoaderEndsTheShowInTheFirstGrowthIteration) {
  // bootLoaderScene follows prerenderScene, so the midpoint of their ends lies inside the boot
  // loader. The press then stays buffered through creditsScene, until the growth scene polls for
  // keys.
  const Unit pressed = (baselineEndOf("prerenderScene") + baselineEndOf("bootLoaderScene")) / 2;
  auto run = std::make_unique<WholeShowRun>(std::vector<ScriptedKey>{{pressed, kSpace}});
  std::optional<int> tonesQueuedAfterCredits;
  std::optional<int> tonesQueuedAtEnd;
  run->observer.onScene = [&](const SceneEnd& end, const Show& show) {
    if (end.scene == "creditsScene") tonesQueuedAfterCredits = show.clock().pendingTones();
  };
  run->observer.onEnding = [&](const Show& show) {
    tonesQueuedAtEnd = show.clock().pendingTones();
  };
  const ShowEnding ending = run->play();

  EXPECT_EQ(ending.reason, ShowEndReason::SpaceDuringGrowth);
  EXPECT_EQ(ending.unit, run->observer.endingUnit);
  ASSERT_FALSE(run->observer.ends.empty());
  EXPECT_EQ(run->observer.ends.back().scene, "creditsScene");
  // The counter is already 1 while the row still shows 0 days: the first iteration prints before
  // it counts, and counts before the space ends it.
  EXPECT_EQ(run->show.state().dayCounter, 1.0F);
  const Page expected = printedAlone(13, 8, "GRASS GROWING FOR  0 DAYS", 15);
  EXPECT_TRUE(cellsEqual(run->display.page(0), expected, 13, 8, 32));
  // The iteration's tone is queued behind the end of the credits tune, with no time passing
  // before the poll; the end drops it before the player reaches it.
  ASSERT_TRUE(tonesQueuedAfterCredits.has_value());
  EXPECT_EQ(tonesQueuedAtEnd, *tonesQueuedAfterCredits + 1);
  EXPECT_EQ(run->observer.endingUnit, run->endOf("creditsScene"));
  EXPECT_EQ(run->display.mode(), ScreenMode::Graphics320);  // no farewell line
}

TEST_F(ShowRunTest, OtherKeysDuringTheGrowthAreConsumedAndIgnored) {
  const Unit growth = baselineEndOf("creditsScene");
  auto run = std::make_unique<WholeShowRun>(
      std::vector<ScriptedKey>{{growth + 20, kLetterA}, {growth + 40, kCursorUp}});
  // Stays empty if growAndMowScene never ends, so a missed reading can't pass for an empty buffer.
  std::optional<std::size_t> pendingAfterMowing;
  run->observer.onScene = [&](const SceneEnd& end, const Show&) {
    if (end.scene == "growAndMowScene") pendingAfterMowing = run->keys.size();
  };
  run->play();

  EXPECT_EQ(pendingAfterMowing, std::optional<std::size_t>(0));
  expectSameRun(*baseline_, *run);
}

TEST_F(ShowRunTest, AHostThatStopsTheShowGetsTheUnitItStoppedAt) {
  const Unit stopAt = baselineEndOf("nightScene") + 1;
  auto run = std::make_unique<WholeShowRun>();
  // Throwing ShowStopped out of the time callback stops the show; runShow turns it into an ending
  // with reason Stopped and the unit reached.
  run->probe.onUnit = [stopAt](Unit unit) {
    if (unit == stopAt) throw ShowStopped{};
  };

  EXPECT_EQ(run->play(), (ShowEnding{ShowEndReason::Stopped, stopAt}));
  EXPECT_EQ(run->observer.ends.back().scene, "nightScene");
  EXPECT_FALSE(run->observer.endingUnit.has_value());  // not an end of the show's own
}

// A space after the last growth poll waits for the scroller, which it ends at its first
// frame. Pressed during the lighter's first sleep, it also cuts that sleep short.
class SpaceBeforeTheScrollerTest : public ShowRunTest {
 protected:
  // Runs before each test of this fixture, so each has a full show of its own. The callback must
  // be set before play(), as it samples run_ while the show is still going on.
  void SetUp() override {
    pressed_ = baselineEndOf("overgrowthScene") + 10;
    run_ = std::make_unique<WholeShowRun>(std::vector<ScriptedKey>{{pressed_, kSpace}});
    run_->probe.onUnit = [this](Unit unit) {
      if (unit == pressed_ + 1) lidOpenAfterPress_ = run_->display.page(2)[60 * kScreenWidth + 105];
      // The optional makes this happen once, at the first unit seen after fireEngineScene ended,
      // and the copy keeps page 1 as it was then.
      if (run_->endOf("fireEngineScene") && !pageOneInClosing_) {
        pageOneInClosing_ = run_->display.page(1);
      }
    };
    run_->play();
  }

  Unit pressed_ = 0;
  std::unique_ptr<WholeShowRun> run_;
  std::optional<int> lidOpenAfterPress_;
  std::optional<Page> pageOneInClosing_;
};

TEST_F(SpaceBeforeTheScrollerTest, EndsTheSleepAndTheScrollerAtItsFirstFrame) {
  EXPECT_EQ(lidOpenAfterPress_, std::optional<int>(7));
  // Equal ends mean the scroller took no time at all: the space was still buffered when it began.
  EXPECT_EQ(run_->endOf("greetingsScene"), run_->endOf("wildfireScene"));
  for (std::size_t i = 0; i < kGreetingCount; ++i) {
    EXPECT_EQ(run_->show.state().greetings[i].column, 25.0F) << "name " << i + 1;
  }
  expectFarewell(run_->display);
}

// The box is 11 characters wide, so columns 15 to 25 cover it. The expected cells are printed on a
// fresh page, so equality also means that the box's own blanks have replaced the picture behind
// them.
TEST_F(SpaceBeforeTheScrollerTest, TheClosingBoxIsWhiteOnTheBurntPicture) {
  ASSERT_TRUE(pageOneInClosing_.has_value());
  const std::vector<std::string_view> box{"+---------+", "| THE END |", "+---------+"};
  for (int line = 0; line < 3; ++line) {
    const int row = 12 + line;
    const Page expected = printedAlone(row, 15, box[static_cast<std::size_t>(line)], 15);
    EXPECT_TRUE(cellsEqual(*pageOneInClosing_, expected, row, 15, 25)) << "row " << row;
  }
}

}  // namespace
}  // namespace turfo::testing
