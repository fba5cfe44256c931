// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/staged_outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace turfo {

namespace {

[[noreturn]] void failFor(const std::string& target, const std::string& reason) {
  throw std::runtime_error("cannot write " + target + ": " + reason);
}

// Files are created readable by others as far as the umask allows, like any new file,
// rather than with the owner-only mode of a temporary.
void giveUsualMode(int descriptor) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, static_cast<mode_t>(0666 & ~mask));
}

}  // namespace

StagedOutputs::~StagedOutputs() {
  if (!committed_) discard();
}

std::string StagedOutputs::stage(const std::string& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) failFor(target, "it is a directory");
    if (!S_ISREG(existing.st_mode)) return target;
  }
  const std::filesystem::path path(target);
  const std::filesystem::path directory = path.parent_path().empty() ? "." : path.parent_path();
  // The temporary keeps the target's name at its end so that writers that go by the
  // extension choose the same format.
  const std::string suffix = "-" + path.filename().string();
  std::string name = (directory / ".turfo-XXXXXX").string() + suffix;
  const int descriptor = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (descriptor < 0) failFor(target, std::strerror(errno));
  giveUsualMode(descriptor);
  ::close(descriptor);
  staged_.push_back({name, target});
  return name;
}

void StagedOutputs::prepareDirectory(const std::string& directory) {
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return;
  std::filesystem::path missing = directory;
  std::vector<std::string> created;
  while (!missing.empty() && !std::filesystem::exists(missing, error)) {
    created.push_back(missing.string());
    missing = missing.parent_path();
  }
  if (!std::filesystem::create_directories(directory, error)) {
    throw std::runtime_error("cannot create directory " + directory + ": " + error.message());
  }
  // Innermost first, so that removal goes from the leaves up.
  createdDirectories_.insert(createdDirectories_.end(), created.begin(), created.end());
}

void StagedOutputs::commit() {
  for (Staged& staged : staged_) {
    if (std::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
      failFor(staged.target, std::strerror(errno));
    }
    staged.temporary.clear();
  }
  committed_ = true;
}

void StagedOutputs::discard() noexcept {
  for (const Staged& staged : staged_) {
    if (!staged.temporary.empty()) std::remove(staged.temporary.c_str());
  }
  std::error_code ignored;
  for (const std::string& directory : createdDirectories_) {
    std::filesystem::remove(directory, ignored);  // only removes it while empty
  }
}

}  // namespace turfo
