// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "display/screen_image.h"
#include "support/time_units.h"

namespace turfo {

// The pictures folder that the XDG user-dirs file `userDirs` names ("$HOME/..." or an
// absolute path), if it names one.
std::optional<std::string> picturesFolderIn(std::string_view userDirs, std::string_view home);

// Where saved pictures go: the user's pictures folder when it exists, else the current folder.
std::string picturesFolder();

// turfomaximatic-unit-054321.png for unit 54321.
std::string pictureFileName(Unit unit);

// Writes `view` (the screen at `unit`) into `folder` as the render tool writes its raw PNGs,
// under a temporary name first, so that the file appears whole or not at all. Returns its path;
// throws std::runtime_error naming the file on failure.
std::string savePicture(const RgbImage& view, Unit unit, const std::string& folder);

}  // namespace turfo
