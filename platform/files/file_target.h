// SPDX-License-Identifier: GPL-2.0-or-later
// Where a file named by the user is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace turfo {

// The folder that holds a file and the file's name in it.
struct FileTarget {
  std::string folder;  // as the user's path spells it, relative to the working folder if it was
  std::string name;
};

// Where `path` is written: symbolic links are followed to the file they name. No absolute path
// is built, so a working folder deeper than any path can be is no obstacle. Throws
// std::runtime_error naming `path` when it names no file (it ends in "/", "." or "..").
FileTarget fileTargetOf(const std::string& path);

// The descriptor `path` stands for when it names one the process has open: /dev/stdout,
// /dev/stderr or /dev/fd/N. Opening such a name again could fail where writing to the open
// descriptor works (a file in someone else's folder), so it is written through the descriptor.
std::optional<int> openDescriptorNamed(std::string_view path);

}  // namespace turfo
