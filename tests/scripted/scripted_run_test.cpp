// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/scripted_run.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/scripted/key_script_text.h"

namespace turfo {
namespace {

// A unit while the boot screen is shown, long before the growth polls for a space.
constexpr Unit kDuringBootScreen = 400;

// compare cuts the length down to what the text has, so a text shorter than the prefix gives false
// and does not throw.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(ScriptedRun, AWholeShowEndsInTextModeWithBothLogs) {
  const ScriptedRun run = runScripted({}, std::nullopt);
  EXPECT_TRUE(run.ended);
  EXPECT_GT(run.unit, 100'000);
  EXPECT_TRUE(startsWith(run.sceneLog, "step\tscene\tunit\t"));
  // The newline and tabs around the fields make this match a whole row, so a unit that merely
  // begins with the same digits does not pass.
  EXPECT_NE(run.sceneLog.find("\nend\tendShow\t" + std::to_string(run.unit) + "\t"),
            std::string::npos);
  EXPECT_TRUE(startsWith(run.soundLog, "start_unit\tkind\tfrequency\tlength\n"));
  EXPECT_EQ(run.picture.width, 320);
  EXPECT_EQ(run.picture.height, 400);  // the Text40 screen
}

TEST(ScriptedRun, AStopAtOrAfterTheEndIsTheEnd) {
  const ScriptedRun whole = runScripted({}, std::nullopt);
  // The first stop is the boundary: a stop at exactly the unit where the show ends still counts as
  // ended, not as stopped.
  for (const Unit stop : {whole.unit, whole.unit + 1, kLatestUnit}) {
    const ScriptedRun run = runScripted({}, stop);
    EXPECT_TRUE(run.ended) << stop;
    EXPECT_EQ(run.unit, whole.unit) << stop;
    EXPECT_EQ(run.sceneLog, whole.sceneLog) << stop;
    EXPECT_EQ(run.soundLog, whole.soundLog) << stop;
    EXPECT_EQ(run.picture.rgb, whole.picture.rgb) << stop;
  }
}

TEST(ScriptedRun, AStopShowsThatUnitWithTheLogsSoFar) {
  const ScriptedRun whole = runScripted({}, std::nullopt);
  const ScriptedRun early = runScripted({}, 10);
  const ScriptedRun later = runScripted({}, 30'000);
  for (const ScriptedRun* run : {&early, &later}) {
    EXPECT_FALSE(run->ended);
    // A stopped run's log must match the whole run's byte for byte up to the stop, so a stop may
    // not add a closing row of its own.
    EXPECT_TRUE(startsWith(whole.sceneLog, run->sceneLog));
    EXPECT_TRUE(startsWith(whole.soundLog, run->soundLog));
    EXPECT_EQ(run->picture.width, 320);
    EXPECT_EQ(run->picture.height, 200);
  }
  EXPECT_EQ(early.unit, 10);
  // The prefix checks above would also pass with logs that hold nothing but their heading, so this
  // asks for real growth between the two stops.
  EXPECT_LT(early.soundLog.size(), later.soundLog.size());
  EXPECT_NE(early.picture.rgb, later.picture.rgb);
}

TEST(ScriptedRun, TheLastSoundLoggedByAStopStartsNoLaterThanIt) {
  const Unit stop = 30'000;
  const ScriptedRun run = runScripted({}, stop);
  // The log ends in a newline, so the search starts one character before it and finds the end of
  // the row above; adding 1 gives the last row's first character. stoll then reads the start unit
  // and stops at the tab. With the heading as the only row, stoll would throw.
  const std::size_t lastLine = run.soundLog.rfind('\n', run.soundLog.size() - 2) + 1;
  EXPECT_LE(std::stoll(run.soundLog.substr(lastLine)), stop);
  // The log has grown 200 units later, so the bound above is met because the log is cut at the
  // stop, not because the show has gone quiet.
  const ScriptedRun next = runScripted({}, stop + 200);
  EXPECT_GT(next.soundLog.size(), run.soundLog.size());
}

TEST(ScriptedRun, ASpaceDuringTheBootScreenEndsTheShowAtTheGrowth) {
  // The key is pressed before anything polls for it, so it has to be kept until the growth asks.
  // The dereference relies on keyNamed knowing this name.
  const ScriptedRun run = runScripted({{kDuringBootScreen, *keyNamed("space")}}, std::nullopt);
  EXPECT_TRUE(run.ended);
  EXPECT_LT(run.unit, runScripted({}, std::nullopt).unit);
  EXPECT_EQ(run.picture.height, 200);  // ended in graphics, not on the farewell line
}

// The lines of a text log, each as unit and words.
std::vector<std::pair<Unit, std::string>> textLines(const std::string& log) {
  std::vector<std::pair<Unit, std::string>> lines;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    // Only the first tab separates, so a tab within the words would stay part of them.
    const std::size_t tab = line.find('\t');
    lines.emplace_back(std::stoll(line.substr(0, tab)), line.substr(tab + 1));
  }
  return lines;
}

TEST(ScriptedRun, TheTextLogHasTheShowsWordsOnceEachInTimeOrder) {
  const ScriptedRun run = runScripted({}, std::nullopt);
  const auto lines = textLines(run.textLog);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), (std::pair<Unit, std::string>{0, "DECRUNCHING....."}));
  // The farewell carries the unit at which the run ended, so it must be logged no earlier than the
  // end itself.
  EXPECT_EQ(lines.back(),
            (std::pair<Unit, std::string>{run.unit, "LOL... U IN SCREEN MODE 40 COL"}));
  std::map<std::string, int> times;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ++times[lines[i].second];
    // The test for empty comes first because back() may not be called on an empty string.
    EXPECT_FALSE(lines[i].second.empty() || lines[i].second.back() == ' ') << i;
    if (i > 0) {
      EXPECT_LE(lines[i - 1].first, lines[i].first) << i;
      // Only neighbours are compared: the same words may come back later, as the day counts do.
      EXPECT_NE(lines[i - 1].second, lines[i].second) << i;
    }
  }
  // A greeting scrolls across many frames, the title is printed in two colours: each is said
  // once; a day count once in each of the three growths.
  for (const char* once :
       {"OBUN", "TWONKULATE", "         VERDANTRONIXULTIMATE", "HMMM... FIRE!"}) {
    // Indexing the map adds a count of 0 for words it lacks, so a missing text fails as 0 against
    // 1.
    EXPECT_EQ(times[once], 1) << once;
  }
  EXPECT_EQ(times["GRASS GROWING FOR  1 DAYS"], 3);
  EXPECT_EQ(times["LOAD█"], 1);  // the typing's cursor, in the PC's block glyph
  EXPECT_TRUE(startsWith(run.textLog, runScripted({}, 30'000).textLog));
}

}  // namespace
}  // namespace turfo
