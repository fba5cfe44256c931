// SPDX-License-Identifier: GPL-2.0-or-later
// What an operation that may be refused gives back: a value, or the one line that says why.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace turfo {

// Why there is no value, in one line fit to show the user.
struct Failure {
  std::string reason;
};

template <typename T>
class Outcome {
 public:
  // Implicit, so that a function returns its value or a Failure as it is.
  Outcome(T value) : state_(std::move(value)) {}
  Outcome(Failure failure) : state_(std::move(failure)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  // The value; only when ok().
  T& value() { return std::get<T>(state_); }
  const T& value() const { return std::get<T>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // The one line; only when !ok().
  const std::string& reason() const { return std::get<Failure>(state_).reason; }

 private:
  std::variant<T, Failure> state_;
};

}  // namespace turfo
