// SPDX-License-Identifier: GPL-2.0-or-later
// The built turfomaximatic-render's calm presentation and flash report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "platform/flash/flash_warning.h"
#include "tests/headless/render_tool.h"

namespace turfo {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using testing::Scratch;
using testing::ToolRun;

// "M:SS.s" in tenths of a second.
int tenthsOf(const std::string& time) {
  // For "1:05.3" the colon is at 1, so this gives 1 * 600 + lround(5.3 * 10) = 653. Rounding
  // matters because a fraction such as 5.3 has no exact binary form and could be cut to a tenth
  // less.
  const std::size_t colon = time.find(':');
  return std::stoi(time.substr(0, colon)) * 600 +
         static_cast<int>(std::lround(std::stod(time.substr(colon + 1)) * 10));
}

TEST(RenderCalm, CalmFramesDifferOnlyInThePassagesAndAsTheReportSays) {
  constexpr int kFps = 20;
  Scratch scratch;
  const std::string common = "--key 0:space --scale raw --fps " + std::to_string(kFps);
  ASSERT_EQ(scratch.run(common + " --frames normal").status, 0);
  const ToolRun calm = scratch.run(common + " --calm --frames calm --flash-report -");
  ASSERT_EQ(calm.status, 0) << calm.errors;

  int differing = 0;
  int frames = 0;
  // Every normal frame needs a calm twin of the same name. With the equal counts checked after the
  // loop, both folders then hold the same names.
  for (const auto& entry : fs::directory_iterator(scratch / "normal")) {
    ++frames;
    const fs::path twin = scratch / "calm" / entry.path().filename();
    ASSERT_TRUE(fs::exists(twin)) << twin;
    if (contentsOf(entry.path()) == contentsOf(twin)) continue;
    ++differing;
    // The name's first six characters are "frame_", and stoi stops at the dot: "frame_000050.png"
    // is frame 50, which at 20 frames per second is 50 * 10 / 20 = 25 tenths.
    const int frame = std::stoi(entry.path().filename().string().substr(6));
    const int tenths = frame * 10 / kFps;
    const bool inAPassage = std::any_of(
        kFlashingPassages.begin(), kFlashingPassages.end(), [tenths](const FlashingPassage& p) {
          // Both ends count, and the ten extra tenths let frames differ for up to one second after
          // a passage ends.
          return tenthsOf(p.from) <= tenths && tenths <= tenthsOf(p.to) + 10;
        });
    EXPECT_TRUE(inAPassage) << entry.path().filename();
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch / "calm"), {}), frames);
  // Without this, a calm run that changed nothing would pass the loop above.
  EXPECT_GT(differing, 0);

  std::smatch summary;
  ASSERT_TRUE(
      std::regex_search(calm.output, summary, std::regex("# (\\d+) of (\\d+) frames held back")))
      << calm.output;
  // The report's own count must match the files found to differ, not merely be plausible.
  EXPECT_EQ(std::stoi(summary[1]), differing);
  EXPECT_EQ(std::stoi(summary[2]), frames);
  // No passage is listed: the passages' header is followed by the held frames' header.
  EXPECT_NE(calm.output.find("from\tto\tgeneral\tred\n# Frames the calm presentation held back"),
            std::string::npos)
      << calm.output;
}

TEST(RenderCalm, RefusesACalmRunThatCalmsNothing) {
  Scratch scratch;
  const ToolRun run = scratch.run("--calm --png-at 5:a.png --scenes s.tsv");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("--calm changes only"), std::string::npos) << run.errors;
  EXPECT_TRUE(scratch.entries().empty());
}

}  // namespace
}  // namespace turfo
