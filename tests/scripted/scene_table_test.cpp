// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/scene_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace turfo {
namespace {

// Checks the show's table of scene starts, and the jumps and the listing worked out from it. The
// table is built on the first call of the accessor, and the tests share that one constant object,
// so they can run in any order. The expected units are fixed numbers, so a change that moves a
// scene's start has to be matched here.
const SceneTable& table() {
  static const SceneTable played = playedSceneTable();
  return played;
}

TEST(SceneTable, HoldsTheThirteenScenesInOrderFromTheStartToTheEnd) {
  ASSERT_EQ(table().scenes.size(), 13U);
  EXPECT_EQ(table().scenes.front().name, "initGreetings");
  EXPECT_EQ(table().scenes.front().unit, 0);
  EXPECT_EQ(table().scenes.back().name, "closingScene");
  EXPECT_EQ(table().scenes.back().unit, 118486);
  EXPECT_EQ(table().endUnit, 120829);
  EXPECT_TRUE(std::ranges::is_sorted(table().scenes, {}, &SceneStart::unit));
}

TEST(SceneTable, JumpsSkipScenesThatStartAtTheSameUnit) {
  // Three scenes start at 0; night and credits both at 13152.
  EXPECT_EQ(nextSceneStart(table(), 0), 11823);
  EXPECT_EQ(nextSceneStart(table(), 11823), 13152);
  EXPECT_EQ(nextSceneStart(table(), 13152), 18411);
  EXPECT_EQ(nextSceneStart(table(), 118486), std::nullopt);
  EXPECT_EQ(previousSceneStart(table(), 18411), 13152);
  // One unit before 18411 the scenes begun at 13152 are still running, so the jump goes to the
  // start before theirs, 11823.
  EXPECT_EQ(previousSceneStart(table(), 18410), 11823);
  EXPECT_EQ(previousSceneStart(table(), 12000), 0);
  // Backwards there is a floor: within the first scenes the jump gives 0, not an empty result as
  // it does forwards from the last scene.
  EXPECT_EQ(previousSceneStart(table(), 5), 0);
  EXPECT_EQ(previousSceneStart(table(), 120829), 107710);
}

TEST(SceneTable, ListsEachSceneWithItsUnitAndTime) {
  const std::string listing = sceneListing(table());
  EXPECT_TRUE(listing.starts_with("scene               unit       time\n"));
  EXPECT_NE(listing.find("\ngreetingsScene     87964     2:31.0\n"), std::string::npos);
  EXPECT_TRUE(listing.ends_with("\n(end)             120829     3:27.4\n"));
}

}  // namespace
}  // namespace turfo
