// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/key_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace turfo {
namespace {

using namespace std::string_literals;

TEST(PollKey, TakesOneKeyPerCallInTheOrderTheyArrived) {
  KeyBuffer keys;
  EXPECT_EQ(pollKey(keys), "");
  keys.press({'a', 30}, 5);
  keys.press({' ', 57}, 6);
  keys.press({0, 72}, 7);  // cursor up has no character
  EXPECT_EQ(pollKey(keys), "a");
  EXPECT_EQ(pollKey(keys), " ");
  EXPECT_EQ(pollKey(keys), "\0\x48"s);
  EXPECT_EQ(pollKey(keys), "");
  EXPECT_TRUE(keys.empty());
}

TEST(KeyBuffer, RemembersTheLatestKeyDownOfAnyKind) {
  KeyBuffer keys;
  EXPECT_FALSE(keys.latestKeyDown());
  keys.keyDown(40);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(keys.latestKeyDown(), 40);
  keys.press({'x', 45}, 30);  // a late report of an earlier press does not move it back
  EXPECT_EQ(keys.latestKeyDown(), 40);
  keys.press({'y', 21}, 50);
  EXPECT_EQ(keys.latestKeyDown(), 50);
  EXPECT_EQ(keys.size(), 2U);
}

}  // namespace
}  // namespace turfo
