// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built turfomaximatic-render on short runs and reads its outputs back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/frame_clock.h"
#include "platform/scripted/sha256.h"
#include "support/time_units.h"
#include "tests/headless/png_reader.h"
#include "tests/headless/render_tool.h"

namespace turfo {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using testing::ReadPng;
using testing::readPng;
using testing::Row;
using testing::Scratch;
using testing::tableOf;
using testing::ToolRun;
using testing::unitOf;

// Runs the built tool on a short show and on the whole one, and checks its logs, pictures, frames
// and sound against known values and against each other. SpaceEndedRun records the short show
// once, parses both logs and shares them with its tests through static members. The RenderTool
// tests that follow each use a folder of their own. The end unit, read from the last line of the
// scene log, links the outputs: the number of frames, the number of samples and the final picture
// are all checked against it. This rate has to equal the --fps of the shared run.
constexpr int kSequenceFps = 2;

// One space at unit 0 ends the show at the first growth iteration; this run records
// everything once for the tests below.
class SpaceEndedRun : public ::testing::Test {
 protected:
  // The test framework calls this once, before the first test of the class. The tests share the
  // folder, so one that adds a file must pick a name no other test relies on.
  static void SetUpTestSuite() {
    scratch_ = new Scratch;
    // The picture units are chosen for the tests below: 1454 and 1455 lie on either side of the
    // first typed character, 291 is the unit of frame 1, and 999999 is past the end.
    const ToolRun run = scratch_->run(
        "--key 0:space --scenes scenes.tsv --sound sound.tsv --wav show.wav"
        " --png-at 1000:boot.png --png-at 1454:before.png --png-at 1455:typed.png"
        " --png-at 291:at291.png --png-at 999999:late.png --frames frames --fps 2");
    ASSERT_EQ(run.status, 0) << run.errors;
    scenes_ = new std::vector<Row>(tableOf(*scratch_ / "scenes.tsv"));
    sounds_ = new std::vector<Row>(tableOf(*scratch_ / "sound.tsv"));
  }
  static void TearDownTestSuite() {
    delete scenes_;
    delete sounds_;
    delete scratch_;
  }

  // The last line is the "end" line, and its third column is the unit.
  static Unit endUnit() { return unitOf(scenes_->back().at(2)); }
  static ReadPng png(const std::string& name) {
    // A picture that cannot be read is recorded as a failure, and an empty one is returned so that
    // the test can go on.
    const std::optional<ReadPng> image = readPng((*scratch_ / name).string());
    EXPECT_TRUE(image) << name;
    return image.value_or(ReadPng{});
  }

  // A new fixture object is made for each test, so results that have to last from one test to the
  // next must be static.
  static Scratch* scratch_;
  static std::vector<Row>* scenes_;
  static std::vector<Row>* sounds_;
};

Scratch* SpaceEndedRun::scratch_ = nullptr;
std::vector<Row>* SpaceEndedRun::scenes_ = nullptr;
std::vector<Row>* SpaceEndedRun::sounds_ = nullptr;

TEST_F(SpaceEndedRun, SceneLogHasALineAfterEachSceneAndOneAtTheEnd) {
  const Row header = {"step",       "scene",   "unit",       "randoms",    "mode",
                      "active",     "visible", "foreground", "background", "cursor_row",
                      "cursor_col", "page0",   "page1",      "page2",      "page3",
                      "page4",      "page5",   "page6",      "page7",      "text"};
  // The header, six scenes and the end line. Other tests reach the columns by number: 3 is the
  // randoms, 4 the mode, 11 to 18 the pages and 19 the text.
  ASSERT_EQ(scenes_->size(), 8U);
  EXPECT_EQ(scenes_->front(), header);
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"1", "initGreetings"},     {"2", "prerenderScene"}, {"3", "bootLoaderScene"},
      {"4", "loadingFlashScene"}, {"5", "nightScene"},     {"6", "creditsScene"},
      {"end", "endShow"}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Row& row = scenes_->at(i + 1);
    ASSERT_EQ(row.size(), header.size()) << "line " << i + 2;
    EXPECT_EQ(row[0], steps[i].first);
    EXPECT_EQ(row[1], steps[i].second);
  }
  EXPECT_EQ(scenes_->at(6)[3], "9969");  // random values drawn when the growth begins
  Unit previous = 0;
  for (std::size_t i = 1; i < scenes_->size(); ++i) {
    // Two lines may name the same unit, as the credits and the end do in this run, but a later
    // line may not go back.
    EXPECT_LE(previous, unitOf(scenes_->at(i)[2]));
    previous = unitOf(scenes_->at(i)[2]);
  }
}

TEST_F(SpaceEndedRun, ModeColumnsAndPageHashes) {
  const std::string blank(1, '-');
  // SHA-256 of 64,000 zero bytes (coreutils sha256sum): a page nothing has been drawn on.
  const std::string emptyPage = "4f7988030a00d082fe445e00a2ac5dab502300ff1b80e8592dd569867b60ef74";
  const Row& console = scenes_->at(1);
  EXPECT_EQ(console[4], "Console");
  // In this mode there are neither pages nor text to hash, so all nine columns hold a dash.
  for (std::size_t column = 11; column < 20; ++column) EXPECT_EQ(console[column], blank);
  for (std::size_t line = 2; line < scenes_->size(); ++line) {
    const Row& row = scenes_->at(line);
    EXPECT_EQ(row[4], "Graphics320") << "line " << line;
    for (std::size_t column = 11; column < 19; ++column) {
      // SHA-256 has 32 bytes, written as 64 hexadecimal digits.
      EXPECT_EQ(row[column].size(), 64U);
      EXPECT_EQ(row[column].find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    EXPECT_EQ(row[19], blank);
  }
  // The intro draws only on pages 3 to 7 and shows page 7.
  const Row& intro = scenes_->at(2);
  EXPECT_EQ(intro[5], "7");
  EXPECT_EQ(intro[6], "7");
  for (std::size_t page = 0; page < 3; ++page) EXPECT_EQ(intro[11 + page], emptyPage);
  for (std::size_t page = 3; page < 8; ++page) EXPECT_NE(intro[11 + page], emptyPage);
}

TEST_F(SpaceEndedRun, SoundLogStartsWithTheBootScreensTyping) {
  ASSERT_GT(sounds_->size(), 6U);
  EXPECT_EQ(sounds_->front(), (Row{"start_unit", "kind", "frequency", "length"}));
  // Each tone starts where the one before it stops: 1 + 1419 = 1420, 1420 + 33 = 1453, 1453 + 3 =
  // 1456 and 1456 + 3 = 1459.
  const std::vector<Row> typing = {{"1", "Tone", "19000", "1419"},
                                   {"1420", "Tone", "19000", "33"},
                                   {"1453", "Tone", "40", "3"},
                                   {"1456", "Tone", "58", "3"},
                                   {"1459", "Tone", "19000", "891"}};
  for (std::size_t i = 0; i < typing.size(); ++i) EXPECT_EQ(sounds_->at(i + 1), typing[i]);
  for (std::size_t i = 1; i < sounds_->size(); ++i) {
    const Row& row = sounds_->at(i);
    ASSERT_EQ(row.size(), 4U);
    EXPECT_TRUE(row[1] == "Tone" || (row[1] == "Gap" && row[2] == "0")) << "line " << i + 1;
  }
}

TEST_F(SpaceEndedRun, TheShowEndsInTheLastUnitOfItsLastSound) {
  // The first growth tone returns while the credits' last note is in its last unit; the
  // space ends the show there, before the growth tone can start.
  const Row& last = sounds_->back();
  // A sound covers its start unit and length - 1 more: the tone at 1453 with length 3 fills 1453,
  // 1454 and 1455. Hence the - 1 for the last unit.
  EXPECT_EQ(unitOf(last[0]) + unitOf(last[3]) - 1, endUnit());
  EXPECT_EQ(endUnit(), unitOf(scenes_->at(6)[2]));
}

TEST_F(SpaceEndedRun, PngShowsTheBootScreenInAFourByThreeFrame) {
  const ReadPng boot = png("boot.png");
  ASSERT_EQ(boot.width, 1600);
  ASSERT_EQ(boot.height, 1200);
  EXPECT_EQ(boot.pixel(0, 0), 0x5555FFU);  // the light blue border
  EXPECT_EQ(boot.pixel(1599, 1199), 0x5555FFU);
  EXPECT_EQ(boot.pixel(800, 900), 0x0000AAU);  // the blue screen inside it
}

TEST_F(SpaceEndedRun, AUnitShowsEverythingDrawnUpToAndIncludingIt) {
  // The first typed character is printed at unit 1455, between the clicks of its key.
  EXPECT_NE(png("before.png").rgb, png("typed.png").rgb);
  // Nothing changes on the screen between units 1000 and 1454, so the difference seen above comes
  // from unit 1455 alone.
  EXPECT_EQ(png("before.png").rgb, png("boot.png").rgb);
}

// The last frame is the one that shows the end unit, with the final picture.
TEST_F(SpaceEndedRun, FramesFollowTheFrameClockToTheEndUnit) {
  // Frames are numbered from 0, so the frame that shows the end unit adds one to its own number.
  const std::int64_t expected = firstFrameFrom(endUnit(), kSequenceFps) + 1;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(*scratch_ / "frames")) {
    names.push_back(entry.path().filename().string());
  }
  // The numbers are padded with zeros to six digits, so sorting by name also sorts by frame.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(static_cast<std::int64_t>(names.size()), expected);
  EXPECT_EQ(names.front(), "frame_000000.png");
  char last[32];
  std::snprintf(last, sizeof last, "frame_%06lld.png", static_cast<long long>(expected - 1));
  EXPECT_EQ(names.back(), last);
  // Unit 999999 shows the final picture, which the last frame must show as well.
  EXPECT_EQ(png("frames/" + names.back()).rgb, png("late.png").rgb);
  // Frame 1 at 2 frames per second is unit floor(1193180 / 4096) = 291.
  EXPECT_EQ(png("frames/frame_000001.png").rgb, png("at291.png").rgb);
}

TEST_F(SpaceEndedRun, UnitsAfterTheEndShowTheFinalPicture) {
  // A second run with the same key is needed because the end unit is known only after the first.
  // It adds end.png to the shared folder.
  const ToolRun run =
      scratch_->run("--key 0:space --png-at " + std::to_string(endUnit()) + ":end.png");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(png("late.png").rgb, png("end.png").rgb);
}

TEST_F(SpaceEndedRun, WavHoldsTheShowsUnitsInSamples) {
  const std::string wav = contentsOf(*scratch_ / "show.wav");
  ASSERT_GE(wav.size(), 44U);
  // Reads a number stored with its lowest byte first: the bytes 80 BB 00 00 give 0xBB80, which is
  // 48000. The cast to an unsigned byte stops values from 0x80 up from spreading their sign over
  // the higher bits.
  const auto number = [&](std::size_t at, std::size_t bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[at + i])) << (8 * i);
    }
    return value;
  };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(number(20, 2), 1U);  // PCM
  EXPECT_EQ(number(22, 2), 1U);  // mono
  EXPECT_EQ(number(24, 4), 48000U);
  EXPECT_EQ(number(34, 2), 16U);
  const std::size_t data = wav.find("data");
  ASSERT_NE(data, std::string::npos);
  // Samples are counted from 0, so the index of the end unit's first sample is also the number of
  // samples before it. The sound thus stops where the end unit begins.
  const std::int64_t samples = firstSampleOfUnit(endUnit(), 48000);
  // The size follows the four letters of "data" and counts bytes, two for each 16-bit sample; the
  // samples start eight bytes after the letters.
  EXPECT_EQ(number(data + 4, 4), static_cast<std::uint32_t>(samples * 2));
  EXPECT_EQ(wav.size(), data + 8 + static_cast<std::size_t>(samples) * 2);
}

TEST(RenderTool, RawPngKeepsThePixelsAndRecordsTheirShape) {
  Scratch scratch;
  const ToolRun run = scratch.run("--key 0:space --scale raw --png-at 1000:boot.png");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::optional<ReadPng> boot = readPng((scratch / "boot.png").string());
  ASSERT_TRUE(boot);
  // With pixels 5 wide and 6 tall, 320 by 200 covers 1600 by 1200, the size of the framed picture.
  EXPECT_EQ(boot->width, 320);
  EXPECT_EQ(boot->height, 200);
  EXPECT_EQ(boot->pixel(0, 0), 0x5555FFU);
  // 6 pixels per unit across and 5 down: each pixel is 5 wide and 6 tall.
  EXPECT_EQ(boot->pixelsPerUnit, (std::pair<png_uint_32, png_uint_32>{6, 5}));
}

TEST(RenderTool, TheWholeShowEndsWithTheFarewellInText40) {
  Scratch scratch;
  const ToolRun run = scratch.run("--scenes scenes.tsv");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Row> scenes = tableOf(scratch / "scenes.tsv");
  ASSERT_EQ(scenes.size(), 14U);  // closingScene never returns: it ends the show
  EXPECT_EQ(scenes[12][1], "fireEngineScene");
  const Row& end = scenes.back();
  EXPECT_EQ(end[0], "end");
  EXPECT_EQ(end[4], "Text40");
  // Text modes have no graphics pages to hash; the screen's contents are in the last column
  // instead.
  for (std::size_t column = 11; column < 19; ++column) EXPECT_EQ(end[column], "-");
  // Blank cells (32 on attribute 7) with the farewell in yellow on black on row 11.
  std::vector<std::uint8_t> cells;
  const std::string farewell = "LOL... U IN SCREEN MODE 40 COL";
  // 25 rows of 40 cells, each stored as a character and then its attribute. Row 10 counted from 0
  // is the eleventh row, so the 30 characters of the farewell fill cells 400 to 429 with attribute
  // 14.
  for (std::size_t cell = 0; cell < 1000; ++cell) {
    const std::size_t row = cell / 40;
    const std::size_t column = cell % 40;
    const bool inText = row == 10 && column < farewell.size();
    cells.push_back(inText ? static_cast<std::uint8_t>(farewell[column]) : 32);
    cells.push_back(inText ? 14 : 7);
  }
  EXPECT_EQ(end[19], sha256Hex(cells));
}

TEST(RenderTool, RefusesBadOptionsWithStatusTwoAndOneLine) {
  Scratch scratch;
  for (const std::string arguments :
       {"--bogus", "--key 10:escape", "--key space", "--fps 0", "--fps 300", "--scale huge",
        "--png-at 12", "--scenes", "extra", "--scenes a --scenes b"}) {
    // The added output means that a row such as "--fps 0" is not refused merely for having nothing
    // to record.
    const ToolRun run = scratch.run(arguments + " --sound sound.tsv");
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_TRUE(scratch.entries().empty()) << arguments;
  }
}

// More keys than a command line can hold come from standard input: every line is read, and
// the one that matters acts as it does given by --key.
TEST(RenderTool, AHundredThousandKeysComeInThroughKeysFromStandardInput) {
  Scratch scratch;
  {
    // The inner block closes the stream, so the file is complete before the tool reads it.
    std::ofstream keys(scratch / "keys.txt", std::ios::binary);
    // The loop writes 99,999 keys for a unit far past the end of the show, and the one that counts
    // comes last. A reader that stopped early would miss it, and the two logs would differ.
    for (int line = 1; line < 100'000; ++line) keys << "1000000000:shift\n";
    keys << "300:space\n";
  }
  const ToolRun many = scratch.run("--keys - --scenes - < keys.txt");
  ASSERT_EQ(many.status, 0) << many.errors;
  const ToolRun one = scratch.run("--key 300:space --scenes -");
  ASSERT_EQ(one.status, 0) << one.errors;
  EXPECT_EQ(many.output, one.output);
}

TEST(RenderTool, HelpAndVersion) {
  Scratch scratch;
  const ToolRun help = scratch.run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--png-at UNIT:FILE"), std::string::npos);
  const ToolRun version = scratch.run("--version");
  EXPECT_EQ(version.status, 0);
  // The version is joined to the text at build time, and nothing else may be printed.
  EXPECT_EQ(version.output, "turfomaximatic-render " TURFO_VERSION "\n");
}

// The whole show's sound as recorded once and reviewed: however it is made, these bytes.
TEST(RenderTool, TheWholeShowsSoundIsAsRecorded) {
  Scratch scratch;
  const ToolRun run = scratch.run("--wav show.wav");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string wav = contentsOf(scratch / "show.wav");
  // The hash covers the whole file, header included, so a single changed byte fails the test.
  EXPECT_EQ(sha256Hex({reinterpret_cast<const std::uint8_t*>(wav.data()), wav.size()}),
            "aca92ed1a1613f16549c1c3619919943bfd1c5459bc9bb4f8d5797aa445ab1b4");
}

TEST(RenderTool, AFailedRunKeepsTheOldFilesAndLeavesNoTemporaries) {
  Scratch scratch;
  const std::string old = "the scene log of an earlier run\n";
  std::ofstream(scratch / "scenes.tsv", std::ios::binary) << old;
  // The two logs could be written, but the picture's folder does not exist. One output that fails
  // must hold back the others.
  const ToolRun run =
      scratch.run("--key 0:space --scenes scenes.tsv --sound sound.tsv --png-at 5:missing/x.png");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("missing/x.png"), std::string::npos) << run.errors;
  EXPECT_EQ(contentsOf(scratch / "scenes.tsv"), old);
  // sound.tsv is missing from the list as well: a log that had no earlier version is not left
  // behind.
  EXPECT_EQ(scratch.entries(), std::vector<std::string>{"scenes.tsv"});
}

}  // namespace
}  // namespace turfo
