// SPDX-License-Identifier: GPL-2.0-or-later
// The render tool's outputs: written aside and moved into place only when the run succeeds.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/output_file.h"

namespace turfo {

// Holds back SIGINT, SIGTERM and SIGHUP on the calling thread while it exists. Threads started
// meanwhile keep them held for good, so that these signals always reach the thread that keeps
// the list of temporaries, never while it is being changed.
class CleanupSignalsHeld {
 public:
  CleanupSignalsHeld();
  ~CleanupSignalsHeld();
  CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
  CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

// Two outputs that name one file, or an output inside the picture sequence's folder: the
// command line asks for something that cannot be done.
class OutputConflict : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The files a recording writes. A regular (or missing) target is written to a fresh temporary
// in its folder, created exclusively and written only through its one descriptor, and moved
// into place by commit() once the whole run succeeded, with the replaced file's permission
// bits; until then the old file stays. A target that is a device or a pipe (and "-", standard
// output) is opened once here and written in place.
//
// While an instance exists, SIGINT, SIGTERM and SIGHUP remove every temporary (and a folder
// created for the run) and end the process with status 128 + the signal's number; SIGPIPE is
// ignored so that a closed pipe becomes a write error like any other.
class StagedOutputs {
 public:
  StagedOutputs();
  ~StagedOutputs();  // removes every temporary not committed
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;

  // Opens the file that stands for `target` until commit(). Throws OutputConflict when
  // `target` is a file already staged (under any spelling) or lies in the sequence folder,
  // std::runtime_error naming the target when it cannot be written.
  OutputFile& stage(const std::string& target);

  // Makes `directory` the picture sequence's folder: created when missing (its parent must
  // exist; nothing more is created), refused when it holds anything. A folder created here is
  // removed again if the run fails.
  void prepareDirectory(const std::string& directory);

  // Opens a temporary for the file `name` in the sequence folder. Frames are many, so the
  // caller closes each once it is written.
  OutputFile& stageInDirectory(const std::string& name);

  // Checks every target, makes every file durable, then moves each into place. Throws
  // std::runtime_error, before anything is replaced where the failure can be foreseen.
  void commit();

 private:
  struct Directory;
  struct Staged;

  Directory& directoryAt(const std::string& path, const std::string& shownAs);
  OutputFile& addInPlace(int descriptor, const std::string& shownAs);
  OutputFile& stageTemporary(Directory& directory, const std::string& name,
                             const std::string& shownAs, mode_t mode);
  void claim(dev_t device, ino_t inode, const std::string& name, const std::string& target);
  void removeTemporaries() noexcept;
  friend void removeStagedOnSignal(int signal);

  std::vector<std::unique_ptr<Directory>> directories_;
  std::vector<Staged> staged_;
  struct Claim {
    dev_t device;
    ino_t inode;
    std::string name;
    std::string target;
  };
  std::vector<Claim> claims_;
  Directory* sequence_ = nullptr;
  Directory* createdFrom_ = nullptr;  // the sequence folder's parent, when it was created here
  std::string createdName_;
  bool committed_ = false;
};

}  // namespace turfo
