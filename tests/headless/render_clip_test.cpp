// SPDX-License-Identifier: GPL-2.0-or-later
// Clips (--from, --to) against the same stretch of the whole show's outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/frame_clock.h"
#include "platform/headless/frame_sequence_recorder.h"
#include "tests/headless/render_tool.h"

namespace turfo {
namespace {

using testing::contentsOf;
using testing::Row;
using testing::Scratch;
using testing::tableOf;
using testing::ToolRun;
using testing::unitOf;

constexpr int kFps = 2;
constexpr int kRate = 48'000;

// The 16-bit samples of a WAV file written by the tool (a 44-byte header).
std::string samplesOf(const std::filesystem::path& wav) {
  const std::string bytes = contentsOf(wav);
  EXPECT_GE(bytes.size(), 44U);
  return bytes.substr(44);
}

std::vector<Row> rowsIn(const std::vector<Row>& rows, std::size_t column, Unit from, Unit to) {
  std::vector<Row> kept = {rows.front()};
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const Unit unit = unitOf(rows[i].at(column));
    if (unit >= from && unit <= to) kept.push_back(rows[i]);
  }
  return kept;
}

std::size_t filesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator{}));
}

// The whole show recorded once; each clip's outputs are compared with its stretch.
class Clip : public ::testing::Test {
 protected:
  static constexpr const char* kOutputs =
      " --wav show.wav --scenes scenes.tsv --sound sound.tsv --frames frames --scale raw --fps 2";

  static void SetUpTestSuite() {
    whole_ = new Scratch;
    const ToolRun run = whole_->run(kOutputs);
    ASSERT_EQ(run.status, 0) << run.errors;
  }
  static void TearDownTestSuite() { delete whole_; }

  static Unit endUnit() { return unitOf(tableOf(*whole_ / "scenes.tsv").back().at(2)); }

  // Records the clip the arguments name and checks each output against the whole show's.
  static void expectStretch(const std::string& arguments, Unit from, Unit to) {
    SCOPED_TRACE(arguments);
    const Scratch clip;
    const ToolRun run = clip.run(arguments + kOutputs);
    ASSERT_EQ(run.status, 0) << run.errors;

    const std::string whole = samplesOf(*whole_ / "show.wav");
    const auto first = static_cast<std::size_t>(2 * firstSampleOfUnit(from, kRate));
    const auto last = static_cast<std::size_t>(2 * firstSampleOfUnit(to, kRate));
    EXPECT_TRUE(samplesOf(clip / "show.wav") == whole.substr(first, last - first))
        << "the clip's samples are not the whole show's";

    // Up to the end, the frame of the final picture; before it, the frames of the units.
    const std::int64_t firstFrame = firstFrameFrom(from, kFps);
    const std::int64_t endFrame =
        to == endUnit() ? firstFrameFrom(to, kFps) + 1 : firstFrameFrom(to + 1, kFps);
    ASSERT_EQ(filesIn(clip / "frames"), static_cast<std::size_t>(endFrame - firstFrame));
    for (std::int64_t frame = firstFrame; frame < endFrame; ++frame) {
      ASSERT_EQ(contentsOf(clip / "frames" / frameFileName(frame - firstFrame)),
                contentsOf(*whole_ / "frames" / frameFileName(frame)))
          << "frame " << frame;
    }

    EXPECT_EQ(tableOf(clip / "scenes.tsv"), rowsIn(tableOf(*whole_ / "scenes.tsv"), 2, from, to));
    EXPECT_EQ(tableOf(clip / "sound.tsv"), rowsIn(tableOf(*whole_ / "sound.tsv"), 0, from, to));
  }

  static Scratch* whole_;
};

Scratch* Clip::whole_ = nullptr;

// Scenes, units and times name the same moments as the whole show's logs; a clip to the end
// ends as the show does.
TEST_F(Clip, FramesSamplesAndLogLinesAreThoseOfTheWholeShowsStretch) {
  const std::vector<Row> scenes = tableOf(*whole_ / "scenes.tsv");
  const Unit night = unitOf(scenes.at(4).at(2));  // where the night scene starts
  const Unit greetings = unitOf(scenes.at(10).at(2));
  // A time names the unit being played then.
  const auto playedAt = [](int seconds) { return static_cast<Unit>(seconds * kUnitsPerSecond); };
  expectStretch("--from 5000 --to 1:30", 5000, playedAt(90));
  expectStretch("--from nightScene --to greetingsScene", night, greetings);
  expectStretch("--from 3:00", playedAt(180), endUnit());
}

TEST_F(Clip, AMomentOutsideTheShowOrAnEmptyClipIsOneLineAndStatusTwo) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--to 9:00", "past the end of the show"},
      {"--from 999999", "past the end of the show"},
      {"--from 1:30 --to 5000", "must come after --from"},
      {"--from 5000 --to 5000", "must come after --from"},
      {"--from nowhere", "must be a scene name"},
      {"--from 5000 --from 6000", "given more than once"},
  };
  for (const auto& [arguments, reason] : cases) {
    const Scratch scratch;
    const ToolRun run = scratch.run(arguments + " --wav show.wav");
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.errors.find(reason), std::string::npos) << arguments << ": " << run.errors;
    EXPECT_EQ(std::ranges::count(run.errors, '\n'), 1) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(scratch / "show.wav"));
  }
}

}  // namespace
}  // namespace turfo
