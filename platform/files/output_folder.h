// SPDX-License-Identifier: GPL-2.0-or-later
// A folder that outputs are written into, held open for the whole run.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace turfo {

// Everything in the folder is opened, renamed and removed relative to its descriptor, so that
// the folder's path is read once, as the user gave it.
class OutputFolder {
 public:
  // Opens the folder at `path`; throws std::runtime_error "cannot write SHOWN_AS: ..." when
  // it cannot be opened.
  OutputFolder(std::string path, const std::string& shownAs);
  // Opens the folder `name` inside `parent`.
  OutputFolder(const OutputFolder& parent, const std::string& name, const std::string& shownAs);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  int descriptor() const { return descriptor_; }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }
  const std::string& path() const { return path_; }

  // Throws std::runtime_error "cannot write SHOWN_AS: ..." when an entry of this folder could
  // not now be replaced by (renamed over with) `name`: the folder moved or was swapped since it
  // was opened, it may not be written, `name` is a folder the caller did not expect or is
  // immutable or append-only, or the folder is sticky and neither it nor `name` is the
  // process's.
  void checkReplaceable(const std::string& name, const std::string& shownAs,
                        bool replacesFolder = false) const;

 private:
  void identify(const std::string& shownAs);

  int descriptor_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string path_;
};

}  // namespace turfo
