// SPDX-License-Identifier: GPL-2.0-or-later
// turfomaximatic-render: plays the show headless and records it.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/headless/recording.h"
#include "platform/headless/render_options.h"
#include "platform/options/standard_output.h"

namespace {

// Parses the command line once and acts on the result: an error goes to standard error with status
// 2, a render run goes to record, and an information request prints the usage or the version.
// Whichever is chosen supplies the exit status.
constexpr int kBadCommandLine = 2;
constexpr std::string_view kProgram = "turfomaximatic-render";

}  // namespace

int main(int argc, char* argv[]) {
  auto parsed = turfo::parseRenderCommandLine(argc, argv);
  if (!parsed) {
    std::fprintf(stderr, "turfomaximatic-render: %s (see --help)\n", parsed.reason().c_str());
    return kBadCommandLine;
  }
  if (auto* run = std::get_if<turfo::RenderRun>(&*parsed)) {
    // Only the keys are moved out of the parsed result; the options are a separate member and stay
    // intact for the same call.
    return turfo::record(std::move(run->keys), run->options);
  }
  if (*std::get_if<turfo::InfoRequest>(&*parsed) == turfo::InfoRequest::Help) {
    return turfo::printRequested(kProgram, turfo::renderUsage());
  }
  return turfo::printRequested(kProgram,
                               std::string(kProgram) + " " + turfo::kRenderVersion + "\n");
}
