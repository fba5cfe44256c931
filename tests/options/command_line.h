// SPDX-License-Identifier: GPL-2.0-or-later
// A command line as a program's main() is given it, for the tests of option reading.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace turfo {

class TestCommandLine {
 public:
  // `program`, then `arguments`.
  TestCommandLine(std::string program, std::vector<std::string> arguments)
      : strings_(std::move(arguments)) {
    strings_.insert(strings_.begin(), std::move(program));
    for (const std::string& text : strings_) pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
  }
  TestCommandLine(const TestCommandLine&) = delete;
  TestCommandLine& operator=(const TestCommandLine&) = delete;

  int argc() const { return static_cast<int>(strings_.size()); }
  const char* const* argv() const { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<const char*> pointers_;
};

}  // namespace turfo
