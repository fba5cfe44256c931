// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <fcntl.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/files/output_file.h"

namespace turfo::testing {

// `path` created (or emptied) for writing, as the recording's outputs are.
inline std::unique_ptr<OutputFile> openedFile(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) throw std::runtime_error("cannot create " + path);
  return std::make_unique<OutputFile>(descriptor, path);
}

}  // namespace turfo::testing
