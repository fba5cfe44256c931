// SPDX-License-Identifier: GPL-2.0-or-later
// turfomaximatic-render: plays the show headless and records it.
#include <cstdio>
#include <variant>

#include "platform/headless/recording.h"
#include "platform/headless/render_options.h"

namespace {

constexpr int kBadCommandLine = 2;

}  // namespace

int main(int argc, char* argv[]) {
  const turfo::ParsedCommandLine parsed = turfo::parseRenderCommandLine(argc, argv);
  if (const auto* error = std::get_if<turfo::CommandLineError>(&parsed)) {
    std::fprintf(stderr, "turfomaximatic-render: %s (see --help)\n", error->message.c_str());
    return kBadCommandLine;
  }
  if (const auto* request = std::get_if<turfo::InfoRequest>(&parsed)) {
    if (*request == turfo::InfoRequest::Help) {
      std::fputs(turfo::renderUsage().c_str(), stdout);
    } else {
      std::printf("turfomaximatic-render %s\n", turfo::kRenderVersion);
    }
    return 0;
  }
  return turfo::record(std::get<turfo::RenderOptions>(parsed));
}
