// SPDX-License-Identifier: GPL-2.0-or-later
// The render tool's outputs: written aside and moved into place only when the run succeeds.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/cleanup_signals.h"
#include "platform/files/output_file.h"
#include "platform/files/output_folder.h"
#include "platform/files/staged_file.h"

namespace turfo {

// Two outputs that name one file, or an output inside the picture sequence's folder: the
// command line asks for something that cannot be done.
class OutputConflict : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The files a recording writes. A regular (or missing) target is a StagedFile, moved into place
// by commit() once the whole run succeeded; until then the old file stays. A target that is a
// device or a pipe is opened once here and written in place, and standard output ("-",
// /dev/stdout) or another open descriptor (/dev/stderr, /dev/fd/N) is written through the
// descriptor the process already has.
//
// While an instance exists, the interrupting signals remove every temporary and end the
// process (see SignalCleanup), and a file-size limit is a write error.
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
  // exist; nothing more is created), refused when it holds anything. The frames go into a
  // fresh folder beside it, which commit() moves over it; so a second run into the same folder
  // fails at its end, and each run's frames stay together. A folder created here is removed
  // again if the run fails.
  void prepareDirectory(const std::string& directory);

  // Opens the file `name` in the sequence folder. Frames are many, so the caller closes each
  // once it is written.
  OutputFile& stageInDirectory(const std::string& name);

  // Checks every target, makes every file durable, then moves each into place. Throws
  // std::runtime_error, before anything is replaced where the failure can be foreseen. A
  // signal that came before the first replace ends the process with nothing replaced; once
  // the first replace has begun, the commit is finished and signals no longer fail the run.
  void commit();

 private:
  struct Sequence;
  struct Claim {
    dev_t device;
    ino_t inode;
    std::string name;
    std::string target;
  };

  struct stat claimedFolder(OutputFolder& parent, const std::string& name,
                            const std::string& directory);
  OutputFolder& folderAt(const std::string& path, const std::string& shownAs);
  OutputFile& stageDescriptor(int descriptor, const std::string& shownAs);
  void claim(dev_t device, ino_t inode, const std::string& name, const std::string& target);
  void checkAll() const;
  void moveAllIntoPlace();
  static void removeTemporaries(void* outputs) noexcept;

  std::vector<std::unique_ptr<OutputFolder>> folders_;
  std::vector<std::unique_ptr<StagedFile>> staged_;
  std::vector<std::unique_ptr<OutputFile>> inPlace_;
  std::unique_ptr<Sequence> sequence_;
  struct {
    const OutputFolder* parent = nullptr;
    std::string name;
  } createdFolder_;  // the sequence's folder, when this run created it
  std::vector<Claim> claims_;
  SignalCleanup cleanup_;
};

}  // namespace turfo
