// SPDX-License-Identifier: GPL-2.0-or-later
// The show's fatal errors and their messages.
#pragma once

#include <stdexcept>
#include <string>

namespace turfo {

enum class ShowErrorKind { IllegalFunctionCall, Overflow, OutOfMemory };

// A fatal programming error: an argument outside an operation's range. The program reports
// what() on standard error and stops with a non-zero status.
class ShowError : public std::runtime_error {
 public:
  explicit ShowError(ShowErrorKind kind) : std::runtime_error(messageFor(kind)), kind_(kind) {}
  ShowErrorKind kind() const { return kind_; }

  static std::string messageFor(ShowErrorKind kind) {
    switch (kind) {
      case ShowErrorKind::IllegalFunctionCall:
        return "Illegal function call";
      case ShowErrorKind::Overflow:
        return "Overflow";
      case ShowErrorKind::OutOfMemory:
        return "Out of memory";
    }
    return "Illegal function call";
  }

 private:
  ShowErrorKind kind_;
};

[[noreturn]] inline void illegalFunctionCall() {
  throw ShowError(ShowErrorKind::IllegalFunctionCall);
}

}  // namespace turfo
