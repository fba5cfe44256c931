// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>

namespace turfo {

namespace {

constexpr mode_t kNewFileMode = 0666;  // the kernel takes the umask off
constexpr mode_t kPrivateMode = 0600;  // until the replaced file's owner and mode are given

// Creates the temporary; returns its descriptor.
int createTemporary(const OutputFolder& folder, std::string& name, mode_t mode,
                    const std::string& shownAs) {
  for (;;) {
    name = temporaryName();
    const int descriptor = ::openat(folder.descriptor(), name.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor >= 0) return descriptor;
    if (errno != EEXIST) cannotWrite(shownAs, std::strerror(errno));
  }
}

// As `sed -i` and `cp -p` do: the owner and group where allowed, else the group where allowed,
// else neither; the permission bits after them, since a change of owner may clear some.
void takeOver(int descriptor, const struct stat& replaced) {
  if (::fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0) {
    (void)::fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid);
  }
  (void)::fchmod(descriptor, replaced.st_mode & 0777);
}

}  // namespace

std::string temporaryName() {
  static constexpr std::string_view kDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 random{std::random_device{}()};
  std::string name = ".turfo-";
  std::uint64_t bits = random();
  for (int i = 0; i < 10; ++i, bits /= kDigits.size()) name += kDigits[bits % kDigits.size()];
  return name;
}

// The file the temporary replaces, if it is a regular one.
std::optional<struct stat> replacedFile(const OutputFolder& folder, const std::string& name) {
  struct stat status {};
  if (::fstatat(folder.descriptor(), name.c_str(), &status, 0) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return status;
}

StagedFile::StagedFile(const OutputFolder& folder, std::string name, const std::string& shownAs)
    : folder_(folder),
      name_(std::move(name)),
      replaced_(replacedFile(folder, name_)),
      file_(createTemporary(folder, temporary_, replaced_ ? kPrivateMode : kNewFileMode, shownAs),
            shownAs) {
  if (replaced_) takeOver(file_.descriptor(), *replaced_);
  struct stat status {};
  if (::fstat(file_.descriptor(), &status) != 0) {
    const int reason = errno;
    removeTemporary();
    file_.fail("write", reason);
  }
  inode_ = status.st_ino;
}

StagedFile::~StagedFile() {
  removeTemporary();
}

void StagedFile::check() const {
  struct stat status {};
  if (::fstatat(folder_.descriptor(), temporary_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      status.st_ino != inode_) {
    cannotWrite(file_.name(), "its temporary file was removed or replaced");
  }
  folder_.checkReplaceable(name_, file_.name());
}

void StagedFile::moveIntoPlace() {
  if (::renameat(folder_.descriptor(), temporary_.c_str(), folder_.descriptor(), name_.c_str()) !=
      0) {
    file_.fail("write", errno);
  }
  placed_ = true;
}

void StagedFile::commit() {
  check();
  if (file_.isOpen()) {
    file_.sync();
    file_.close();
  }
  moveIntoPlace();
  if (::fsync(folder_.descriptor()) != 0) file_.fail("write", errno);
}

void StagedFile::removeTemporary() const noexcept {
  if (!placed_) ::unlinkat(folder_.descriptor(), temporary_.c_str(), 0);
}

}  // namespace turfo
