// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/picture_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/files/output_folder.h"
#include "platform/files/staged_file.h"
#include "platform/png/png_file.h"

namespace turfo {

namespace {

// Finds the folder for saved pictures and writes a picture into it. picturesFolder passes the text
// of user-dirs.dirs to picturesFolderIn and falls back to the current folder; savePicture names
// the file after the unit and writes it through a StagedFile, finished by commit.
constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR";

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool isDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A file that cannot be opened reads as empty text, in which picturesFolderIn finds no folder.
std::string readAll(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A carriage return is dropped at the end only, so lines ending in CR LF parse too.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// Lines that do not fit the expected form are skipped, and the last one that fits wins.
std::optional<std::string> picturesFolderIn(std::string_view userDirs, std::string_view home) {
  std::optional<std::string> folder;
  while (!userDirs.empty()) {
    const std::size_t end = userDirs.find('\n');
    const std::string_view line = trimmed(userDirs.substr(0, end));
    userDirs = end == std::string_view::npos ? std::string_view{} : userDirs.substr(end + 1);
    if (!line.starts_with(kPicturesKey)) continue;
    std::string_view value = trimmed(line.substr(kPicturesKey.size()));
    // Also turns away longer names that merely begin with the key.
    if (!value.starts_with('=')) continue;
    value = trimmed(value.substr(1));
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    constexpr std::string_view kHome = "$HOME";
    // $HOME must be the whole value or end at a slash: with home "/home/me", "$HOME/Pictures"
    // becomes "/home/me/Pictures", while "$HOMES/x" is ignored.
    if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      folder = std::string(home) + std::string(value.substr(kHome.size()));
    } else if (value.starts_with('/')) {
      folder = std::string(value);
    }
  }
  return folder;
}

std::string picturesFolder() {
  const std::string home = environment("HOME");
  std::string config = environment("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset.
  if (config.empty() || config.front() != '/') config = home + "/.config";
  const std::optional<std::string> folder =
      picturesFolderIn(readAll(config + "/user-dirs.dirs"), home);
  return folder && !home.empty() && isDirectory(*folder) ? *folder : ".";
}

std::string pictureFileName(Unit unit) {
  char name[64];
  // Six digits are a minimum: unit 1234567 keeps all seven.
  std::snprintf(name, sizeof name, "turfomaximatic-unit-%06lld.png", static_cast<long long>(unit));
  return name;
}

std::string savePicture(const RgbImage& view, Unit unit, const std::string& folder) {
  const std::string name = pictureFileName(unit);
  std::string path = folder + "/" + name;
  const OutputFolder pictures(folder, path);
  StagedFile picture(pictures, name, path);
  writeViewPng(picture.file(), view, PngScale::Raw);
  picture.commit();
  return path;
}

}  // namespace turfo
