// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/staged_outputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files/file_target.h"

namespace turfo {

// The picture sequence: frames written under their own names into a fresh folder beside the
// one asked for, which is moved into its place at the end.
struct StagedOutputs::Sequence {
  // Borrowed from folders_, which owns each folder through a pointer, so this stays valid as that
  // list grows.
  OutputFolder* parent = nullptr;
  std::string name;  // the asked-for folder's name in `parent`
  std::string shownAs;
  std::string temporary;  // the fresh folder's name in `parent`
  std::unique_ptr<OutputFolder> folder;
  std::vector<std::string> frames;
  std::vector<std::unique_ptr<OutputFile>> files;
  // Set once the rename succeeds; from then on the cleanup must leave the frames alone.
  bool placed = false;

  // Async-signal-safe.
  void removeTemporary() const noexcept {
    if (placed) return;
    // The frames go first, because AT_REMOVEDIR removes only an empty folder.
    if (folder) {
      for (const std::string& frame : frames) ::unlinkat(folder->descriptor(), frame.c_str(), 0);
    }
    // Still empty if makeFolder failed, and then there is no folder to remove.
    if (!temporary.empty()) ::unlinkat(parent->descriptor(), temporary.c_str(), AT_REMOVEDIR);
  }
};

namespace {

constexpr mode_t kNewFolderMode = 0777;      // the kernel takes the umask off
constexpr mode_t kPrivateFolderMode = 0700;  // until the replaced folder's mode is given

// Works on a duplicate because closedir closes the descriptor it reads. The duplicate shares its
// read position with the original, so a second call on the same descriptor would start where the
// first stopped; the callers here open the folder anew for each check. A folder that cannot be
// listed counts as not empty and is refused.
bool isEmptyFolder(int descriptor) {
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

// "frames/" and "frames" name the same folder.
std::string withoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // "out/frames//" gives "out/frames", while "/" alone stays as it is.
  return path;
}

std::runtime_error framesFolderInUse(const std::string& directory) {
  return std::runtime_error("the --frames folder " + directory +
                            " already holds files; name an empty or new folder");
}

// The folder the frames replace, if it exists: it must be an empty folder of its own.
std::optional<struct stat> existingFolder(const OutputFolder& parent, const std::string& name,
                                          const std::string& directory) {
  struct stat status {};
  // The link itself is examined, not what it points to, so a symbolic link to a folder is refused
  // below as not a folder.
  if (::fstatat(parent.descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) cannotWrite(directory, std::strerror(errno));
    return std::nullopt;
  }
  if (!S_ISDIR(status.st_mode)) {
    throw std::runtime_error("cannot write frames into " + directory + ": it is not a folder");
  }
  // A folder on another device than its parent has a file system mounted on it, and a rename
  // cannot replace that.
  if (status.st_dev != parent.device()) {
    throw std::runtime_error("cannot write frames into " + directory +
                             ": it is a mount point, which cannot be replaced");
  }
  const OutputFolder existing(parent, name, directory);
  if (!isEmptyFolder(existing.descriptor())) throw framesFolderInUse(directory);
  return status;
}

// A new folder under a fresh temporary name in `parent`; returns the name.
std::string makeFolder(const OutputFolder& parent, mode_t mode, const std::string& directory) {
  // A name already taken only costs another try with a new one; any other failure ends the run.
  for (;;) {
    std::string name = temporaryName();
    if (::mkdirat(parent.descriptor(), name.c_str(), mode) == 0) return name;
    if (errno != EEXIST) {
      throw std::runtime_error("cannot create the --frames folder " + directory + ": " +
                               std::strerror(errno));
    }
  }
}

}  // namespace

// The folder asked for, created when missing so that other outputs cannot be put inside it
// and that a second run sees it taken. It is removed again if the run fails.
struct stat StagedOutputs::claimedFolder(OutputFolder& parent, const std::string& name,
                                         const std::string& directory) {
  // A folder that was there before is not noted in createdFolder_, so a failed run leaves it
  // standing.
  if (const std::optional<struct stat> existing = existingFolder(parent, name, directory)) {
    return *existing;
  }
  {
    // Held until createdFolder_ is set, so that a signal cannot end the run between making the
    // folder and noting it for removal.
    const CleanupSignalsHeld held;
    if (::mkdirat(parent.descriptor(), name.c_str(), kNewFolderMode) != 0) {
      // Another run made it a moment ago: taken as it stands, the commit decides.
      if (errno == EEXIST) return claimedFolder(parent, name, directory);
      throw std::runtime_error("cannot create the --frames folder " + directory + ": " +
                               std::strerror(errno));
    }
    createdFolder_ = {&parent, name};
  }
  struct stat created {};
  if (::fstatat(parent.descriptor(), name.c_str(), &created, AT_SYMLINK_NOFOLLOW) != 0) {
    cannotWrite(directory, std::strerror(errno));
  }
  return created;
}

StagedOutputs::StagedOutputs() : cleanup_(removeTemporaries, this) {}

// Signals are held so that the handler cannot run the same removal midway or walk staged_ while it
// is being emptied.
StagedOutputs::~StagedOutputs() {
  const CleanupSignalsHeld held;
  removeTemporaries(this);
  staged_.clear();
}

// Serves both the signal cleanup and the destructor. The folder made by claimedFolder is removed
// only while the sequence is not placed, since afterwards its name belongs to the finished frames.
// If another run has filled it meanwhile, AT_REMOVEDIR fails and that run's files stay.
void StagedOutputs::removeTemporaries(void* outputs) noexcept {
  const auto& self = *static_cast<const StagedOutputs*>(outputs);
  for (const auto& staged : self.staged_) staged->removeTemporary();
  const bool placed = self.sequence_ && self.sequence_->placed;
  if (self.sequence_) self.sequence_->removeTemporary();
  if (self.createdFolder_.parent != nullptr && !placed) {
    ::unlinkat(self.createdFolder_.parent->descriptor(), self.createdFolder_.name.c_str(),
               AT_REMOVEDIR);
  }
}

// Refuses two outputs that would end up in one file, however their paths are spelled. An existing
// file is known by its own device and inode with an empty name, so two hard links to it collide. A
// missing one is known by its folder's device and inode plus its name, so "a.wav" and "./a.wav"
// collide. A real file name cannot contain "/", which leaves that name free for the sequence's
// folder.
void StagedOutputs::claim(dev_t device, ino_t inode, const std::string& name,
                          const std::string& target) {
  for (const Claim& earlier : claims_) {
    if (earlier.device == device && earlier.inode == inode && earlier.name == name) {
      throw OutputConflict("'" + target + "' and '" + earlier.target + "' are the same file");
    }
    // The sequence's folder, when it exists, is claimed under the name "/": nothing else may
    // be written into it.
    if (!name.empty() && earlier.name == "/" && earlier.device == device &&
        earlier.inode == inode) {
      throw OutputConflict("'" + target + "' is inside the --frames folder " + earlier.target);
    }
  }
  claims_.push_back({device, inode, name, target});
}

// Opens the folder before comparing, since device and inode tell that "out" and "./out" are one;
// the second opening is then dropped. References handed out stay valid because folders_ holds
// pointers.
OutputFolder& StagedOutputs::folderAt(const std::string& path, const std::string& shownAs) {
  auto folder = std::make_unique<OutputFolder>(path, shownAs);
  for (const auto& known : folders_) {
    if (known->device() == folder->device() && known->inode() == folder->inode()) return *known;
  }
  folders_.push_back(std::move(folder));
  return *folders_.back();
}

// Chooses how a target is written. Open descriptors, and existing targets that are not regular
// files, are written in place and cannot be undone. Regular and missing files go through a
// StagedFile, which takes its target's place only in commit.
OutputFile& StagedOutputs::stage(const std::string& target) {
  if (target == "-") return stageDescriptor(STDOUT_FILENO, "standard output");
  if (const std::optional<int> descriptor = openDescriptorNamed(target)) {
    return stageDescriptor(*descriptor, target);
  }
  const FileTarget where = fileTargetOf(target);
  OutputFolder& folder = folderAt(where.folder, target);
  struct stat status {};
  const bool exists = ::fstatat(folder.descriptor(), where.name.c_str(), &status, 0) == 0;
  if (!exists && errno != ENOENT) cannotWrite(target, std::strerror(errno));
  if (exists && S_ISDIR(status.st_mode)) cannotWrite(target, "it is a folder");
  // Character devices are not claimed, so several outputs may name /dev/null.
  if (exists && !S_ISCHR(status.st_mode)) {
    claim(status.st_dev, status.st_ino, "", target);
  } else if (!exists) {
    claim(folder.device(), folder.inode(), where.name, target);
  }
  // A pipe or device has to be opened itself: renaming a file over it would replace it instead of
  // writing to it. O_NOCTTY keeps a terminal opened here from becoming the controlling one.
  if (exists && !S_ISREG(status.st_mode)) {
    const int descriptor =
        ::openat(folder.descriptor(), where.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) cannotWrite(target, std::strerror(errno));
    const CleanupSignalsHeld held;
    return *inPlace_.emplace_back(std::make_unique<OutputFile>(descriptor, target));
  }
  // The cleanup walks staged_, so no signal may arrive while the list is changing.
  const CleanupSignalsHeld held;
  return staged_.emplace_back(std::make_unique<StagedFile>(folder, where.name, target))->file();
}

OutputFile& StagedOutputs::stageDescriptor(int descriptor, const std::string& shownAs) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) cannotWrite(shownAs, std::strerror(errno));
  if (S_ISDIR(status.st_mode)) cannotWrite(shownAs, "it is a folder");
  // The access mode is a field of values, not separate bits, so it is masked out and compared
  // whole.
  if ((::fcntl(descriptor, F_GETFL) & O_ACCMODE) == O_RDONLY) {
    cannotWrite(shownAs, "it is open for reading only");
  }
  // Devices such as a terminal take any number of writers; a file or pipe takes one.
  if (!S_ISCHR(status.st_mode)) claim(status.st_dev, status.st_ino, "", shownAs);
  // A copy of its own, so that closing the output in commit leaves the original descriptor open.
  const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) cannotWrite(shownAs, std::strerror(errno));
  const CleanupSignalsHeld held;
  return *inPlace_.emplace_back(std::make_unique<OutputFile>(copy, shownAs));
}

// Claims the asked-for folder, then makes the private one that the frames are written into. It
// must come before stageInDirectory. For "out/frames/", the path becomes "out/frames" and the last
// part "frames"; for "/" the last part is empty and the folder is refused.
void StagedOutputs::prepareDirectory(const std::string& directory) {
  const std::string path = withoutTrailingSeparators(directory);
  const std::size_t slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") {
    throw std::runtime_error("cannot write frames into " + directory +
                             ": name the folder itself, not . or .., so that the finished frames "
                             "can be moved into its place");
  }
  const FileTarget where = fileTargetOf(path);
  struct stat parentStatus {};
  // Only the last folder of the path is ever created, so its parent must exist already.
  if (::stat(where.folder.c_str(), &parentStatus) != 0 || !S_ISDIR(parentStatus.st_mode)) {
    throw std::runtime_error("cannot create the --frames folder " + directory + ": " +
                             where.folder + " is not an existing folder");
  }
  OutputFolder& parent = folderAt(where.folder, directory);
  const struct stat replaced = claimedFolder(parent, where.name, directory);
  claim(replaced.st_dev, replaced.st_ino, "/", directory);
  // claim refuses outputs staged into this folder later; this loop finds those staged before it.
  // An empty name marks an existing file's own inode, so it says nothing about a folder.
  for (const Claim& earlier : claims_) {
    if (!earlier.name.empty() && earlier.name != "/" && earlier.device == replaced.st_dev &&
        earlier.inode == replaced.st_ino) {
      throw OutputConflict("'" + earlier.target + "' is inside the --frames folder " + directory);
    }
  }

  const CleanupSignalsHeld held;
  // Stored before the temporary folder is made, so that the cleanup finds the folder if a later
  // step throws.
  sequence_ = std::make_unique<Sequence>();
  Sequence& sequence = *sequence_;
  sequence.parent = &parent;
  sequence.name = where.name;
  sequence.shownAs = directory;
  sequence.temporary = makeFolder(parent, kPrivateFolderMode, directory);
  sequence.folder = std::make_unique<OutputFolder>(parent, sequence.temporary, directory);
  const int folder = sequence.folder->descriptor();
  // Ownership before mode, because changing the owner can clear the set-id bits. An ordinary user
  // cannot give files away, so the group alone is tried next. The mask drops the file type: 040755
  // becomes 0755.
  if (::fchown(folder, replaced.st_uid, replaced.st_gid) != 0) {
    (void)::fchown(folder, static_cast<uid_t>(-1), replaced.st_gid);
  }
  (void)::fchmod(folder, replaced.st_mode & 07777);
}

OutputFile& StagedOutputs::stageInDirectory(const std::string& name) {
  if (!sequence_) throw std::logic_error("no folder prepared for " + name);
  const std::string shownAs = withoutTrailingSeparators(sequence_->shownAs) + "/" + name;
  const CleanupSignalsHeld held;
  // Noted before the file exists, so that the cleanup knows of each file created; taken back if
  // the opening fails. O_EXCL makes a repeated name fail instead of emptying the earlier frame.
  sequence_->frames.push_back(name);
  const int descriptor = ::openat(sequence_->folder->descriptor(), name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    // Saved first, since freeing the name may change errno.
    const int reason = errno;
    sequence_->frames.pop_back();
    cannotWrite(shownAs, std::strerror(reason));
  }
  return *sequence_->files.emplace_back(std::make_unique<OutputFile>(descriptor, shownAs));
}

void StagedOutputs::checkAll() const {
  for (const auto& staged : staged_) staged->check();
  if (!sequence_) return;
  const Sequence& sequence = *sequence_;
  sequence.parent->checkReplaceable(sequence.name, sequence.shownAs, true);
  struct stat status {};
  // A folder that has vanished since passes, as the rename needs no existing target.
  if (::fstatat(sequence.parent->descriptor(), sequence.name.c_str(), &status,
                AT_SYMLINK_NOFOLLOW) == 0) {
    const OutputFolder existing(*sequence.parent, sequence.name, sequence.shownAs);
    if (!isEmptyFolder(existing.descriptor())) throw framesFolderInUse(sequence.shownAs);
  }
}

// The sequence first: another run may have filled its folder since, and then nothing else is
// replaced either.
void StagedOutputs::moveAllIntoPlace() {
  if (sequence_) {
    Sequence& sequence = *sequence_;
    const int parent = sequence.parent->descriptor();
    // Renamed over the empty folder claimed at the start; filled by another run since, it
    // stays that run's.
    if (::renameat(parent, sequence.temporary.c_str(), parent, sequence.name.c_str()) != 0) {
      // Systems may report a folder that is not empty with either error.
      if (errno == ENOTEMPTY || errno == EEXIST) throw framesFolderInUse(sequence.shownAs);
      cannotWrite(sequence.shownAs, std::strerror(errno));
    }
    // The temporary name is gone now, and a failure further on leaves the finished frames where
    // they are.
    sequence.placed = true;
  }
  for (const auto& staged : staged_) staged->moveIntoPlace();
}

// The order matters: check, write the contents to disk, rename, then make the renames durable. A
// failure before the renames leaves all staged targets as they were.
void StagedOutputs::commit() {
  const CleanupSignalsHeld held;
  // Everything that can be checked is checked before the first file is replaced.
  checkAll();
  // Contents reach the disk before the renames, so a crash cannot leave a target's name on data
  // that was never written.
  for (const auto& staged : staged_) {
    if (staged->file().isOpen()) staged->file().sync();
  }
  for (const auto& file : inPlace_) file->sync();
  // One call covers the whole file system that holds the frames, instead of one per frame.
  if (sequence_ && ::syncfs(sequence_->folder->descriptor()) != 0) {
    cannotWrite(sequence_->shownAs, std::strerror(errno));
  }
  // The last point at which a signal held back so far can end the run with nothing replaced.
  SignalCleanup::endIfSignalled();
  moveAllIntoPlace();
  // Called only after the last rename, so until then a failure still removes the temporaries that
  // are left.
  cleanup_.completed();
  // The renames themselves are durable once their folders are.
  for (const auto& folder : folders_) ::fsync(folder->descriptor());
  for (const auto& staged : staged_) {
    if (staged->file().isOpen()) staged->file().close();
  }
  for (const auto& file : inPlace_) file->close();
}

}  // namespace turfo
