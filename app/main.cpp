// SPDX-License-Identifier: GPL-2.0-or-later
// turfomaximatic: plays the show in a window, with its sound.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <variant>

#include "platform/scripted/scene_table.h"
#include "platform/scripted/show_moment.h"
#include "platform/sdl/live_player.h"
#include "platform/sdl/player_options.h"

namespace {

constexpr int kUsageError = 2;

int refuse(const std::string& message) {
  std::cerr << "turfomaximatic: " << message << " (see --help)\n";
  return kUsageError;
}

int play(int argc, char** argv) {
  const auto parsed = turfo::parsePlayerCommandLine(argc, argv);
  if (!parsed) return refuse(parsed.reason());
  if (const auto* request = std::get_if<turfo::InfoRequest>(&*parsed)) {
    if (*request == turfo::InfoRequest::Help) {
      std::cout << turfo::playerUsage();
    } else {
      std::cout << "turfomaximatic " << TURFO_VERSION << '\n';
    }
    return EXIT_SUCCESS;
  }
  const auto& options = std::get<turfo::PlayerOptions>(*parsed);
  turfo::LiveSettings settings{{options.fullscreen, options.scale},
                               options.volumePercent,
                               options.mute,
                               0,
                               options.exitAtEnd};
  if (options.listScenes || options.startAt) {
    const turfo::SceneTable scenes = turfo::playedSceneTable();
    if (options.listScenes) {
      std::cout << turfo::sceneListing(scenes);
      return EXIT_SUCCESS;
    }
    const turfo::Outcome<turfo::Unit> start =
        turfo::showMoment(*options.startAt, scenes, turfo::BareNumber::Units, "--start-at");
    if (!start) return refuse(start.reason());
    settings.startAt = *start;
  }
  return turfo::runLivePlayer(settings);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return play(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "turfomaximatic: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
