// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files/output_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/output_file.h"

namespace turfo {

namespace {

// An immutable or append-only entry (chattr +i or +a) cannot be renamed over, even by root.
// One that cannot be opened to ask is left to the rename.
bool isLockedInPlace(int folder, const std::string& name) {
  const int descriptor =
      ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return false;
  int flags = 0;
  const bool locked = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
  ::close(descriptor);
  return locked;
}

}  // namespace

OutputFolder::OutputFolder(std::string path, const std::string& shownAs)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      path_(std::move(path)) {
  identify(shownAs);
}

OutputFolder::OutputFolder(const OutputFolder& parent, const std::string& name,
                           const std::string& shownAs)
    : descriptor_(::openat(parent.descriptor(), name.c_str(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
      path_(parent.path() + "/" + name) {
  identify(shownAs);
}

void OutputFolder::identify(const std::string& shownAs) {
  if (descriptor_ < 0) cannotWrite(shownAs, std::strerror(errno));
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) {
    const int reason = errno;
    ::close(descriptor_);
    cannotWrite(shownAs, std::strerror(reason));
  }
  device_ = status.st_dev;
  inode_ = status.st_ino;
}

OutputFolder::~OutputFolder() {
  ::close(descriptor_);
}

void OutputFolder::checkReplaceable(const std::string& name, const std::string& shownAs,
                                    bool replacesFolder) const {
  struct stat folder {};
  if (::stat(path_.c_str(), &folder) != 0 || folder.st_dev != device_ || folder.st_ino != inode_) {
    cannotWrite(shownAs, "its folder " + path_ + " was moved or replaced during the run");
  }
  if (::faccessat(descriptor_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    cannotWrite(shownAs, std::strerror(errno));
  }
  struct stat replaced {};
  if (::fstatat(descriptor_, name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (S_ISDIR(replaced.st_mode) != replacesFolder) {
    cannotWrite(shownAs, replacesFolder ? "it is not a folder" : "it is a folder");
  }
  // Only a file or folder is opened to ask: opening a device may act on it.
  const bool fileOrFolder = S_ISREG(replaced.st_mode) || S_ISDIR(replaced.st_mode);
  if (fileOrFolder && isLockedInPlace(descriptor_, name)) {
    cannotWrite(shownAs, std::string(std::strerror(EPERM)) + " (it is immutable or append-only)");
  }
  // In a sticky folder (such as /tmp) only the owner of a file, of the folder, or root may
  // replace it.
  const uid_t self = ::geteuid();
  if ((folder.st_mode & S_ISVTX) != 0 && self != 0 && replaced.st_uid != self &&
      folder.st_uid != self) {
    cannotWrite(shownAs, std::string(std::strerror(EPERM)) +
                             " (the folder is sticky and the file is someone else's)");
  }
}

}  // namespace turfo
