// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files/file_target.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/files/output_file.h"

namespace turfo {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// Cuts the path at its last slash: "a/b" gives folder "a" and name "b", "/b" gives "/" and "b",
// and a bare "b" gives "." and "b". "a/" leaves an empty name, which fileTargetOf() refuses.
FileTarget split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  if (slash == 0) return {"/", path.substr(1)};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

FileTarget fileTargetOf(const std::string& path) {
  std::string current = path;
  for (int links = 0;; ++links) {
    FileTarget target = split(current);
    if (target.name.empty()) cannotWrite(path, "a file's name cannot end in /");
    if (target.name == "." || target.name == "..") cannotWrite(path, "it is a folder");
    struct stat status {};
    // A name that cannot be examined, such as a file not made yet, is returned as it stands, so a
    // dangling link leads to the name it points at.
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    // Forty links are followed; a forty-first ends the loop, as a cycle of links would otherwise
    // never finish.
    if (links == kMostLinks) cannotWrite(path, std::strerror(ELOOP));
    std::array<char, PATH_MAX> link{};
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) cannotWrite(path, std::strerror(errno));
    // readlink cuts a long text short without an error, so a full buffer may hold only part of it.
    if (static_cast<std::size_t>(length) == link.size())
      cannotWrite(path, std::strerror(ENAMETOOLONG));
    const std::string_view text(link.data(), static_cast<std::size_t>(length));
    // A relative link is read from the folder that holds it.
    current = text.starts_with('/') ? std::string(text) : target.folder + "/" + std::string(text);
  }
}

std::optional<int> openDescriptorNamed(std::string_view path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  constexpr std::string_view kNumbered = "/dev/fd/";
  if (!path.starts_with(kNumbered)) return std::nullopt;
  const std::string_view digits = path.substr(kNumbered.size());
  int descriptor = -1;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
  // from_chars stops at the first character it cannot use and accepts a minus sign, so "3x" is
  // caught by the end check and "-1" by the digit check. The emptiness test must come before
  // front().
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
      !std::isdigit(static_cast<unsigned char>(digits.front()))) {
    return std::nullopt;
  }
  return descriptor;
}

}  // namespace turfo
