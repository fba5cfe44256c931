// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/flash/flash_warning.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace turfo {
namespace {

// The screen before the show is 40 characters wide, and every passage is named on it.
TEST(FlashWarning, LinesFitTheScreenAndNameEveryPassage) {
  for (const bool calm : {false, true}) {
    const std::vector<std::string> lines = flashWarningLines(calm, "--calm");
    std::string all;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 40U) << line;
      all += line + '\n';
    }
    for (const FlashingPassage& passage : kFlashingPassages) {
      EXPECT_NE(all.find(std::string(passage.from) + "-" + passage.to), std::string::npos) << all;
    }
    EXPECT_EQ(all.find("--calm") != std::string::npos, !calm) << all;
  }
}

}  // namespace
}  // namespace turfo
