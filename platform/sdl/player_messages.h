// SPDX-License-Identifier: GPL-2.0-or-later
// What the live player says on its on-screen display.
#pragma once

#include <string>
#include <vector>

#include "platform/scripted/scene_table.h"

namespace turfo {

// At the start of a run: what plays from `unit` (when it is not the show's start) and where
// to find the keys.
std::vector<std::string> startMessage(const SceneTable& scenes, Unit unit);

// The scene playing from `unit`, with its time: after a jump.
std::vector<std::string> sceneMessage(const SceneTable& scenes, Unit unit);

// After F12 saved the picture at `path` into `folder`, the folder named when it is not the
// pictures folder.
std::vector<std::string> savedMessage(const std::string& path, bool inPicturesFolder);

// While the final picture stays.
std::vector<std::string> closingMessage();

}  // namespace turfo
