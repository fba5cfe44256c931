// SPDX-License-Identifier: GPL-2.0-or-later
// An output file of a recording, opened once and written through one descriptor.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace turfo {

// A file the recording writes: one descriptor, opened once, through which everything is
// written to the end. Errors are thrown as std::runtime_error naming the file as the user gave it.
class OutputFile {
 public:
  OutputFile(int descriptor, std::string name) : descriptor_(descriptor), name_(std::move(name)) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes all of `bytes` at the current position.
  void write(std::span<const std::uint8_t> bytes);
  void write(std::string_view text);
  // Writes `bytes` at `offset` without moving the current position.
  void writeAt(std::span<const std::uint8_t> bytes, std::int64_t offset);
  // Moves the current position; returns the new one.
  std::int64_t seek(std::int64_t offset, int whence);
  // Reads up to `bytes.size()` bytes at `offset`; returns how many were read.
  std::size_t readAt(std::span<std::uint8_t> bytes, std::int64_t offset) const;

  // Whether the file is a regular one, which can be rewritten in place (not a pipe or device).
  bool isRegular() const;
  // Whether the position can be moved (not a pipe, a FIFO or a terminal), so that a header can
  // be written again once the end is known.
  bool canSeek() const;
  // Makes what was written durable (regular files only; a no-op for devices and pipes).
  void sync();
  // Closes the descriptor once the file is complete; later writes are a programming error.
  void close();

  bool isOpen() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }
  const std::string& name() const { return name_; }

  [[noreturn]] void fail(const char* what, int error) const;

 private:
  int descriptor_;
  std::string name_;
};

// Throws the one line for an output that cannot be written: "cannot write TARGET: REASON".
[[noreturn]] void cannotWrite(const std::string& target, const std::string& reason);

}  // namespace turfo
