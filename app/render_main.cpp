// SPDX-License-Identifier: GPL-2.0-or-later
// turfomaximatic-render: plays the show headless and records it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>

#include "platform/headless/recording.h"
#include "platform/headless/render_options.h"

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kWriteFailed = 1;

// The text asked for, or status 1 with the reason when it could not all be written.
int print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  std::fprintf(stderr, "turfomaximatic-render: cannot write to standard output: %s\n",
               std::strerror(errno));
  return kWriteFailed;
}

}  // namespace

int main(int argc, char* argv[]) {
  const auto parsed = turfo::parseRenderCommandLine(argc, argv);
  if (!parsed) {
    std::fprintf(stderr, "turfomaximatic-render: %s (see --help)\n", parsed.reason().c_str());
    return kBadCommandLine;
  }
  if (const auto* request = std::get_if<turfo::InfoRequest>(&*parsed)) {
    if (*request == turfo::InfoRequest::Help) return print(turfo::renderUsage());
    return print(std::string("turfomaximatic-render ") + turfo::kRenderVersion + "\n");
  }
  return turfo::record(std::get<turfo::RenderOptions>(*parsed));
}
