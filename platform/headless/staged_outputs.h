// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

namespace turfo {

// The files a recording writes. Each is written under a temporary name in its target's
// directory and moved into place only by commit(), so that a failed run never leaves a
// half-written file and keeps any file that was there before. Targets that exist and are
// not regular files (such as /dev/null) are written in place.
class StagedOutputs {
 public:
  StagedOutputs() = default;
  ~StagedOutputs();  // removes every temporary not committed
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;

  // Creates the temporary for `target` and returns the path to write to. Throws
  // std::runtime_error naming the target when that is impossible.
  std::string stage(const std::string& target);

  // Creates `directory` (and its parents) if it does not exist yet; a directory created here
  // is removed again if the run fails and it is still empty.
  void prepareDirectory(const std::string& directory);

  // Moves every temporary into place. Throws std::runtime_error on the first that fails.
  void commit();

 private:
  struct Staged {
    std::string temporary;
    std::string target;
  };
  void discard() noexcept;

  std::vector<Staged> staged_;
  std::vector<std::string> createdDirectories_;
  bool committed_ = false;
};

}  // namespace turfo
