// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/wasm/played_scenes.h"

namespace turfo {

const SceneTable& playedScenes() {
  // If building the table throws, the next call builds it again.
  static const SceneTable table = playedSceneTable();
  return table;
}

}  // namespace turfo
