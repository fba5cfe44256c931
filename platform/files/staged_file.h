// SPDX-License-Identifier: GPL-2.0-or-later
// A file written under a temporary name and moved over its target only once it is complete.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/files/output_file.h"
#include "platform/files/output_folder.h"

namespace turfo {

// The temporary is created exclusively in the target's folder and written only through its
// one descriptor. It takes the replaced file's permission bits, and its owner and group where
// the process may give them (as root); a new file gets what the umask leaves of 0666. Until it
// is moved into place the old file stays as it was.
class StagedFile {
 public:
  // Throws std::runtime_error "cannot write SHOWN_AS: ..." when the temporary cannot be made.
  StagedFile(const OutputFolder& folder, std::string name, const std::string& shownAs);
  ~StagedFile();  // removes the temporary unless it was moved into place
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  OutputFile& file() { return file_; }
  const OutputFolder& folder() const { return folder_; }

  // Throws std::runtime_error naming the file when moveIntoPlace() could not succeed now: the
  // temporary was removed or swapped, or the target cannot be replaced (see OutputFolder).
  void check() const;
  // Moves the temporary over the target; its folder's durability is the caller's.
  void moveIntoPlace();
  // check(), what was written made durable, moveIntoPlace(), and the rename made durable: a
  // file written alone.
  void commit();

  // Async-signal-safe.
  void removeTemporary() const noexcept;

 private:
  const OutputFolder& folder_;
  std::string name_;
  std::string temporary_;
  std::optional<struct stat> replaced_;
  OutputFile file_;
  ino_t inode_ = 0;
  bool placed_ = false;
};

// A fresh name for a temporary entry of a folder, hidden from a plain listing.
std::string temporaryName();

}  // namespace turfo
