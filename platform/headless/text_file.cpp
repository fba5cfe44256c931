// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace turfo {

// Writes the bytes unchanged through C stdio, creating or truncating the file; a failed open,
// short write or failed close throws with errno's text.
void writeTextFile(const std::string& path, std::string_view text) {
  const auto fail = [&] {
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
  };
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file) fail();
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) fail();
  // Buffered bytes may reach the disk only here, so a late write error shows now; release() keeps
  // the deleter from closing twice.
  if (std::fclose(file.release()) != 0) fail();
}

}  // namespace turfo
