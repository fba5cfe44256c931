// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/player_messages.h"

#include <gtest/gtest.h>

#include "platform/sdl/message_text.h"
#include "platform/sdl/player_key_table.h"

namespace turfo {
namespace {

using Lines = std::vector<std::string>;

// Built at the first call and then shared by the tests of this process.
const SceneTable& scenes() {
  static const SceneTable table = playedSceneTable();
  return table;
}

TEST(PlayerMessages, ASceneIsNamedAsItIsSeenWithItsTime) {
  // The night and the credits start at the same unit; the credits are what is seen.
  EXPECT_EQ(sceneMessage(scenes(), 13152), Lines{"creditsScene 0:22.6"});
  EXPECT_EQ(sceneMessage(scenes(), 0), Lines{"bootLoaderScene 0:00.0"});
  // The time is that of the unit asked for, not of the scene's start: at about 582.4 units a
  // second, 60000 is 103.0 seconds.
  EXPECT_EQ(sceneMessage(scenes(), 60000), Lines{"overgrowthScene 1:43.0"});
}

TEST(PlayerMessages, TheStartNamesTheSceneOnlyAfterAStartAt) {
  const Lines fromTheStart = startMessage(scenes(), 0);
  // Calling front() on an empty vector is undefined, so the test must stop here.
  ASSERT_FALSE(fromTheStart.empty());
  EXPECT_EQ(fromTheStart.front(), "Space is part of the show - Pause");
  const Lines later = startMessage(scenes(), 87964);
  EXPECT_EQ(later.front(), "greetingsScene 2:31.0");
  // Starting later only puts the scene's line in front; the rest stays the same.
  EXPECT_EQ(Lines(later.begin() + 1, later.end()), fromTheStart);
}

TEST(PlayerMessages, ASavedPictureIsNamedWithItsFolderOutsideThePicturesFolder) {
  // With true the folder is left out; with false it follows on a line of its own.
  EXPECT_EQ(savedMessage("/home/u/Pictures/turfomaximatic-unit-054321.png", true),
            Lines{"Saved turfomaximatic-unit-054321.png"});
  EXPECT_EQ(savedMessage("/srv/shots/turfomaximatic-unit-000007.png", false),
            (Lines{"Saved turfomaximatic-unit-000007.png", "in /srv/shots"}));
  // A folder name of 90 letters has no space to break at, so it must be cut inside the word to
  // stay within the columns.
  for (const std::string& line : savedMessage("/" + std::string(90, 'd') + "/x.png", false)) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(kMessageColumns));
  }
}

TEST(PlayerMessages, TheKeyTableFitsTheDisplay) {
  const Lines table = keyTableLines();
  // A key added to the table can break either limit: too many rows or too long a row.
  EXPECT_LE(table.size(), static_cast<std::size_t>(kMessageRows));
  for (const std::string& line : table) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(kMessageColumns)) << line;
  }
  EXPECT_EQ(table.front().substr(0, 6), "Space ");
}

}  // namespace
}  // namespace turfo
