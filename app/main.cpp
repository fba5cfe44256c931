// SPDX-License-Identifier: GPL-2.0-or-later
// turfomaximatic: plays the show in a window, with its sound.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/options/standard_output.h"
#include "platform/scripted/scene_table.h"
#include "platform/scripted/show_moment.h"
#include "platform/sdl/live_player.h"
#include "platform/sdl/player_options.h"

namespace {

// Turns the command line into a refusal, a piece of requested text or a run of the live player,
// and hands the resulting status back as the exit code. A rejected command line or start moment
// goes through refuse and ends with status 2. An exception derived from std::exception that
// escapes run is reported by main and ends with EXIT_FAILURE instead.
constexpr int kUsageError = 2;
constexpr std::string_view kProgram = "turfomaximatic";

int refuse(const std::string& message) {
  std::cerr << kProgram << ": " << message << " (see --help)\n";
  return kUsageError;
}

int inform(turfo::InfoRequest request) {
  if (request == turfo::InfoRequest::Help) {
    return turfo::printRequested(kProgram, turfo::playerUsage());
  }
  return turfo::printRequested(kProgram, std::string(kProgram) + " " + TURFO_VERSION + "\n");
}

int play(const turfo::PlayerOptions& options) {
  turfo::LiveSettings settings{{options.fullscreen, options.scale},
                               options.volumePercent,
                               options.mute,
                               0,
                               options.exitAtEnd,
                               std::nullopt,
                               options.calm,
                               options.warning};
  // The scene table is built only when one of these two options needs it, so a plain start skips
  // that work.
  if (options.listScenes || options.startAt) {
    const turfo::SceneTable scenes = turfo::playedSceneTable();
    // A listing wins over a start moment and returns before startAt is read. Past this line
    // startAt must hold a value, since one of the two options let control in here.
    if (options.listScenes) return turfo::printRequested(kProgram, turfo::sceneListing(scenes));
    const turfo::Outcome<turfo::Unit> start =
        turfo::showMoment(*options.startAt, scenes, turfo::BareNumber::Units, "--start-at");
    if (!start) return refuse(start.reason());
    settings.startAt = *start;
    settings.scenes = scenes;
  }
  return turfo::runLivePlayer(settings);
}

int run(int argc, char** argv) {
  const auto parsed = turfo::parsePlayerCommandLine(argc, argv);
  if (!parsed) return refuse(parsed.reason());
  // get_if gives null when the variant holds player options, which is what lets the std::get below
  // succeed.
  if (const auto* request = std::get_if<turfo::InfoRequest>(&*parsed)) return inform(*request);
  return play(std::get<turfo::PlayerOptions>(*parsed));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
