// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace turfo {

// Flushes before judging the result, since buffered text may fail only when it is really written
// out; ferror also catches an error that an earlier write left on the stream.
int printRequested(std::string_view program, const std::string& text) {
  constexpr int kWriteFailed = 1;
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n",
               static_cast<int>(program.size()), program.data(), std::strerror(errno));
  return kWriteFailed;
}

}  // namespace turfo
