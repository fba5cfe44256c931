// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/staged_outputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace turfo {

struct StagedOutputs::Directory {
  int descriptor = -1;
  dev_t device = 0;
  ino_t inode = 0;
  std::string shownAs;
  bool holdsClosedFiles = false;
  ~Directory() {
    if (descriptor >= 0) ::close(descriptor);
  }
};

struct StagedOutputs::Staged {
  std::unique_ptr<OutputFile> file;
  Directory* directory = nullptr;  // null: written in place
  std::string temporary;           // emptied once moved into place
  std::string name;                // the target's name in `directory`
  ino_t inode = 0;                 // the temporary's, to notice it being swapped
};

namespace {

namespace fs = std::filesystem;

constexpr std::array kCleanedSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalStatusBase = 128;

StagedOutputs* activeOutputs = nullptr;

[[noreturn]] void failFor(const std::string& target, const std::string& reason) {
  throw std::runtime_error("cannot write " + target + ": " + reason);
}

sigset_t cleanedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kCleanedSignals) sigaddset(&set, signal);
  return set;
}

// Keeps the cleanup handler from seeing the list of temporaries half changed.
using SignalsHeld = CleanupSignalsHeld;

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// "frames/" and "frames" name the same folder.
fs::path withoutTrailingSeparator(const std::string& path) {
  fs::path result = fs::path(path).lexically_normal();
  if (!result.has_filename() && result.has_parent_path() && result != result.root_path()) {
    result = result.parent_path();
  }
  return result;
}

bool isEmptyDirectory(int descriptor) {
  const int copy = ::dup(descriptor);
  DIR* listing = copy < 0 ? nullptr : ::fdopendir(copy);
  if (listing == nullptr) {
    if (copy >= 0) ::close(copy);
    return false;
  }
  bool empty = true;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") empty = false;
  }
  ::closedir(listing);
  return empty;
}

std::string temporaryName(std::mt19937_64& random) {
  static constexpr std::string_view kDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".turfo-";
  std::uint64_t bits = random();
  for (int i = 0; i < 10; ++i, bits /= kDigits.size()) name += kDigits[bits % kDigits.size()];
  return name;
}

std::mt19937_64& nameSource() {
  static std::mt19937_64 random{std::random_device{}()};
  return random;
}

}  // namespace

CleanupSignalsHeld::CleanupSignalsHeld() {
  const sigset_t held = cleanedSignals();
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

CleanupSignalsHeld::~CleanupSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

// Async-signal-safe: only unlinkat, _exit and reads of lists that are never changed while
// these signals can arrive.
void removeStagedOnSignal(int signal) {
  if (activeOutputs != nullptr) activeOutputs->removeTemporaries();
  ::_exit(kSignalStatusBase + signal);
}

StagedOutputs::StagedOutputs() {
  activeOutputs = this;
  struct sigaction action {};
  action.sa_handler = removeStagedOnSignal;
  action.sa_mask = cleanedSignals();
  for (const int signal : kCleanedSignals) ::sigaction(signal, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

StagedOutputs::~StagedOutputs() {
  SignalsHeld held;
  if (!committed_) removeTemporaries();
  for (const int signal : kCleanedSignals) ::signal(signal, SIG_DFL);
  ::signal(SIGPIPE, SIG_DFL);
  activeOutputs = nullptr;
}

void StagedOutputs::claim(dev_t device, ino_t inode, const std::string& name,
                          const std::string& target) {
  for (const Claim& earlier : claims_) {
    if (earlier.device == device && earlier.inode == inode && earlier.name == name) {
      throw OutputConflict("'" + target + "' and '" + earlier.target + "' are the same file");
    }
  }
  if (sequence_ != nullptr && !name.empty() && sequence_->device == device &&
      sequence_->inode == inode) {
    throw OutputConflict("'" + target + "' is inside the --frames folder " + sequence_->shownAs);
  }
  claims_.push_back({device, inode, name, target});
}

StagedOutputs::Directory& StagedOutputs::directoryAt(const std::string& path,
                                                     const std::string& shownAs) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) failFor(shownAs, std::strerror(errno));
  auto directory = std::make_unique<Directory>();
  directory->descriptor = descriptor;
  directory->shownAs = shownAs;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) failFor(shownAs, std::strerror(errno));
  directory->device = status.st_dev;
  directory->inode = status.st_ino;
  for (const auto& known : directories_) {
    if (known->device == status.st_dev && known->inode == status.st_ino) return *known;
  }
  directories_.push_back(std::move(directory));
  return *directories_.back();
}

OutputFile& StagedOutputs::stage(const std::string& target) {
  if (target == "-") {
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0) failFor("standard output", std::strerror(errno));
    if (!S_ISCHR(status.st_mode)) claim(status.st_dev, status.st_ino, "", "-");
    const int descriptor = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) failFor("standard output", std::strerror(errno));
    return addInPlace(descriptor, "standard output");
  }
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) failFor(target, std::strerror(errno));
  if (exists && S_ISDIR(status.st_mode)) failFor(target, "it is a folder");
  if (exists && !S_ISREG(status.st_mode)) {
    if (!S_ISCHR(status.st_mode)) claim(status.st_dev, status.st_ino, "", target);
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) failFor(target, std::strerror(errno));
    return addInPlace(descriptor, target);
  }
  // A symbolic link is followed: the file it names is the one replaced.
  std::error_code error;
  const fs::path real = fs::weakly_canonical(fs::absolute(target), error);
  if (error) failFor(target, error.message());
  Directory& directory = directoryAt(real.parent_path().string(), target);
  const std::string name = real.filename().string();
  if (exists) {
    claim(status.st_dev, status.st_ino, "", target);
  } else {
    claim(directory.device, directory.inode, name, target);
  }
  return stageTemporary(directory, name, target, exists ? (status.st_mode & 0777) : newFileMode());
}

OutputFile& StagedOutputs::addInPlace(int descriptor, const std::string& shownAs) {
  SignalsHeld held;
  Staged staged;
  staged.file = std::make_unique<OutputFile>(descriptor, shownAs);
  staged_.push_back(std::move(staged));
  return *staged_.back().file;
}

OutputFile& StagedOutputs::stageTemporary(Directory& directory, const std::string& name,
                                          const std::string& shownAs, mode_t mode) {
  SignalsHeld held;
  staged_.emplace_back();
  Staged& staged = staged_.back();
  staged.directory = &directory;
  staged.name = name;
  int descriptor = -1;
  while (descriptor < 0) {
    staged.temporary = temporaryName(nameSource());
    descriptor = ::openat(directory.descriptor, staged.temporary.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno != EEXIST) {
      const int reason = errno;
      staged_.pop_back();
      failFor(shownAs, std::strerror(reason));
    }
  }
  staged.file = std::make_unique<OutputFile>(descriptor, shownAs);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || ::fchmod(descriptor, mode) != 0) {
    failFor(shownAs, std::strerror(errno));
  }
  staged.inode = status.st_ino;
  return *staged.file;
}

void StagedOutputs::prepareDirectory(const std::string& directory) {
  const fs::path path = withoutTrailingSeparator(directory);
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISDIR(status.st_mode)) {
      throw std::runtime_error("cannot write frames into " + directory + ": it is not a folder");
    }
    Directory& existing = directoryAt(path.string(), directory);
    if (!isEmptyDirectory(existing.descriptor)) {
      throw std::runtime_error("the --frames folder " + directory +
                               " already holds files; name an empty or new folder");
    }
    sequence_ = &existing;
  } else {
    if (errno != ENOENT) failFor(directory, std::strerror(errno));
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    struct stat parentStatus {};
    if (::stat(parent.c_str(), &parentStatus) != 0 || !S_ISDIR(parentStatus.st_mode)) {
      throw std::runtime_error("cannot create the --frames folder " + directory + ": " +
                               parent.string() + " is not an existing folder");
    }
    Directory& above = directoryAt(parent.string(), parent.string());
    const std::string name = path.filename().string();
    {
      SignalsHeld held;
      if (::mkdirat(above.descriptor, name.c_str(), 0777) != 0) {
        throw std::runtime_error("cannot create the --frames folder " + directory + ": " +
                                 std::strerror(errno));
      }
      createdFrom_ = &above;
      createdName_ = name;
    }
    sequence_ = &directoryAt(path.string(), directory);
  }
  for (const Claim& earlier : claims_) {
    if (!earlier.name.empty() && earlier.device == sequence_->device &&
        earlier.inode == sequence_->inode) {
      throw OutputConflict("'" + earlier.target + "' is inside the --frames folder " + directory);
    }
  }
  sequence_->holdsClosedFiles = true;
}

OutputFile& StagedOutputs::stageInDirectory(const std::string& name) {
  if (sequence_ == nullptr) throw std::logic_error("no folder prepared for " + name);
  return stageTemporary(*sequence_, name, (fs::path(sequence_->shownAs) / name).string(),
                        newFileMode());
}

void StagedOutputs::commit() {
  SignalsHeld held;
  // Everything that can be checked is checked before the first file is replaced.
  for (const Staged& staged : staged_) {
    if (staged.directory == nullptr) continue;
    const int folder = staged.directory->descriptor;
    struct stat status {};
    if (::fstatat(folder, staged.temporary.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        status.st_ino != staged.inode) {
      failFor(staged.file->name(), "its temporary file was removed or replaced");
    }
    if (::fstatat(folder, staged.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(status.st_mode)) {
      failFor(staged.file->name(), "it is a folder");
    }
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) {
      failFor(staged.file->name(), std::strerror(errno));
    }
  }
  for (Staged& staged : staged_) {
    if (staged.file->isOpen()) staged.file->sync();
  }
  for (const auto& directory : directories_) {
    if (directory->holdsClosedFiles && ::syncfs(directory->descriptor) != 0) {
      failFor(directory->shownAs, std::strerror(errno));
    }
  }
  for (Staged& staged : staged_) {
    if (staged.directory == nullptr) continue;
    if (::renameat(staged.directory->descriptor, staged.temporary.c_str(),
                   staged.directory->descriptor, staged.name.c_str()) != 0) {
      failFor(staged.file->name(), std::strerror(errno));
    }
    staged.temporary.clear();
  }
  committed_ = true;
  // The renames themselves are durable once their folders are.
  for (const auto& directory : directories_) ::fsync(directory->descriptor);
  for (Staged& staged : staged_) {
    if (staged.file->isOpen()) staged.file->close();
  }
}

void StagedOutputs::removeTemporaries() noexcept {
  for (const Staged& staged : staged_) {
    if (staged.directory != nullptr && !staged.temporary.empty()) {
      ::unlinkat(staged.directory->descriptor, staged.temporary.c_str(), 0);
    }
  }
  if (createdFrom_ != nullptr) {
    ::unlinkat(createdFrom_->descriptor, createdName_.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace turfo
