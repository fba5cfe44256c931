// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/sdl/live_player.h"

namespace {

constexpr int kUsageError = 2;

void printHelp() {
  std::cout << "Usage: turfomaximatic [--help | --version]\n"
               "Plays the Turfomaximatic show in a window, with its sound.\n"
               "\n"
               "Keys:\n"
               "  Space            during the grass growth: end the show;\n"
               "                   during the greetings: skip the rest of them\n"
               "  any key          end a pause of the show early\n"
               "  F11, Alt+Enter   toggle fullscreen\n"
               "Closing the window ends the show.\n"
               "\n"
               "To record the show without a display, use turfomaximatic-render.\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    printHelp();
    return EXIT_SUCCESS;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "turfomaximatic " << TURFO_VERSION << '\n';
    return EXIT_SUCCESS;
  }
  if (argc > 1) {
    std::cerr << "Usage: turfomaximatic [--help | --version] (the show takes no arguments)\n";
    return kUsageError;
  }
  return turfo::runLivePlayer();
}
