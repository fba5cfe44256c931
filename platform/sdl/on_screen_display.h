// SPDX-License-Identifier: GPL-2.0-or-later
// The player's own messages over the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace turfo {

// One message at a time, a few lines of text, shown for a while or until the next key; a new
// message replaces the one before. Under them a standing message may stay for as long as a
// state lasts. The presenter draws them over the picture, never into it.
class OnScreenDisplay {
 public:
  static constexpr std::int64_t kBriefNanos = 1'500'000'000;

  // Shows `lines` from `now` for `forNanos`.
  void show(std::vector<std::string> lines, std::int64_t now, std::int64_t forNanos = kBriefNanos);
  // Shows `lines` until a key is pressed or another message replaces them.
  void showUntilKey(std::vector<std::string> lines);
  // A key went down: a message waiting for one goes.
  void keyPressed();
  // Shows `lines` whenever no other message is shown (none for no lines).
  void setStanding(std::vector<std::string> lines) { standing_ = std::move(lines); }

  // The lines shown at `now`; none when nothing is.
  std::vector<std::string> linesAt(std::int64_t now) const;
  // When the lines shown next change by themselves, if they will.
  std::optional<std::int64_t> changesAt(std::int64_t now) const;

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> standing_;
  // Nothing: until a key.
  std::optional<std::int64_t> until_;
};

}  // namespace turfo
