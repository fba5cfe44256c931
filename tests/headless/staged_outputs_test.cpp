// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/staged_outputs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/headless/text_file.h"

namespace turfo {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class StagedOutputsTest : public ::testing::Test {
 protected:
  fs::path directory_ = fs::temp_directory_path() / ("turfo-staged-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(directory_); }
  void TearDown() override { fs::remove_all(directory_); }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory_), {}));
  }
};

TEST_F(StagedOutputsTest, CommitMovesEachFileIntoPlaceWithTheUsualMode) {
  const fs::path target = directory_ / "log.tsv";
  writeTextFile(target.string(), "old");
  {
    StagedOutputs outputs;
    const std::string temporary = outputs.stage(target.string());
    EXPECT_EQ(fs::path(temporary).parent_path(), directory_);
    EXPECT_TRUE(temporary.ends_with("log.tsv"));  // the extension still names the format
    writeTextFile(temporary, "new");
    EXPECT_EQ(contentsOf(target), "old");
    outputs.commit();
  }
  EXPECT_EQ(contentsOf(target), "new");
  EXPECT_EQ(entries(), 1U);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(StagedOutputsTest, WithoutCommitTheTemporariesGoAndOldFilesStay) {
  const fs::path kept = directory_ / "kept.png";
  writeTextFile(kept.string(), "the old picture");
  {
    StagedOutputs outputs;
    writeTextFile(outputs.stage(kept.string()), "half a pict");
    writeTextFile(outputs.stage((directory_ / "fresh.png").string()), "x");
  }
  EXPECT_EQ(contentsOf(kept), "the old picture");
  EXPECT_EQ(entries(), 1U);
}

TEST_F(StagedOutputsTest, SpecialFilesAreWrittenInPlace) {
  // Such as /dev/null: replacing it by a regular file would be wrong.
  const fs::path pipe = directory_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  StagedOutputs outputs;
  EXPECT_EQ(outputs.stage(pipe.string()), pipe.string());
  outputs.commit();
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(entries(), 1U);
}

TEST_F(StagedOutputsTest, RefusesTargetsThatCannotBeWritten) {
  StagedOutputs outputs;
  for (const fs::path& target : {directory_ / "missing" / "x.wav", directory_}) {
    try {
      outputs.stage(target.string());
      ADD_FAILURE() << "staged " << target;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
    }
  }
}

TEST_F(StagedOutputsTest, ADirectoryCreatedForAFailedRunIsRemovedAgain) {
  const fs::path frames = directory_ / "a" / "b";
  {
    StagedOutputs outputs;
    outputs.prepareDirectory(frames.string());
    EXPECT_TRUE(fs::is_directory(frames));
    writeTextFile(outputs.stage((frames / "frame_000000.png").string()), "x");
  }
  EXPECT_FALSE(fs::exists(directory_ / "a"));
  {
    StagedOutputs outputs;
    outputs.prepareDirectory(frames.string());
    writeTextFile(outputs.stage((frames / "frame_000000.png").string()), "x");
    outputs.commit();
  }
  EXPECT_EQ(contentsOf(frames / "frame_000000.png"), "x");
}

}  // namespace
}  // namespace turfo
