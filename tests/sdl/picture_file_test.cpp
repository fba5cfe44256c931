// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/picture_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "tests/headless/png_reader.h"

namespace turfo {
namespace {

// The folder must be in double quotes and either absolute or start with $HOME as a whole name, so
// $HOMEWORK is not expanded. Blanks around the name and the equals sign, and a CRLF line end, are
// accepted; a longer variable name is no match.
TEST(PicturesFolder, IsReadFromTheUserDirsFile) {
  const struct {
    const char* text;
    std::optional<std::string> folder;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
      {"# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_PICTURES_DIR = \"/srv/pics\"\r\n",
       "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME\"", "/home/u"},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"relative\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
      {"XDG_PICTURES_DIRS=\"/x\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(picturesFolderIn(c.text, "/home/u"), c.folder) << c.text;
  }
}

TEST(PictureFile, IsNamedWithTheUnit) {
  // The unit is padded with zeros to six digits, so names sort in the order of the show.
  EXPECT_EQ(pictureFileName(54321), "turfomaximatic-unit-054321.png");
  EXPECT_EQ(pictureFileName(120829), "turfomaximatic-unit-120829.png");
}

class SavedPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ =
        std::filesystem::temp_directory_path() / ("turfo-pictures-" + std::to_string(::getpid()));
    // Leftovers of an earlier process with the same id would upset the count of files below.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(SavedPicture, IsTheRawViewWithItsPixelShapeAndNothingElse) {
  RgbImage view{320, 200, std::vector<std::uint8_t>(320 * 200 * 3, 0)};
  // Only the red byte of the first pixel is set, so reading back 0xAA0000 also proves the order of
  // the channels.
  view.rgb[0] = 0xAA;
  const std::string path = savePicture(view, 42, folder_.string());
  EXPECT_EQ(path, (folder_ / "turfomaximatic-unit-000042.png").string());
  const std::optional<testing::ReadPng> read = testing::readPng(path);
  // Stops here on an unreadable file, as the lines below dereference the result.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 320);
  EXPECT_EQ(read->height, 200);
  EXPECT_EQ(read->pixel(0, 0), 0xAA0000U);
  EXPECT_TRUE(read->pixelsPerUnit);
  // A default directory iterator is the end, so this counts the entries: the picture alone, with
  // no temporary file left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(SavedPicture, InAMissingFolderFailsNamingTheFile) {
  const RgbImage view{320, 200, std::vector<std::uint8_t>(320 * 200 * 3, 0)};
  // SetUp makes only the parent folder, so the picture cannot be opened for writing.
  const std::string missing = (folder_ / "missing").string();
  try {
    savePicture(view, 7, missing);
    // FAIL records the failure and returns without throwing, so the handler below does not catch
    // it.
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(missing + "/turfomaximatic-unit-000007.png"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace turfo
