// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/files/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace turfo {

OutputFile::~OutputFile() {
  // The descriptor is negative after close(), so it is not closed twice. An error from closing
  // here goes unreported; only close() reports it.
  if (descriptor_ >= 0) ::close(descriptor_);
}

void cannotWrite(const std::string& target, const std::string& reason) {
  throw std::runtime_error("cannot write " + target + ": " + reason);
}

void OutputFile::fail(const char* what, int error) const {
  throw std::runtime_error(std::string("cannot ") + what + " " + name_ + ": " +
                           std::strerror(error));
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    // A signal that arrived before anything was written changes nothing, so the same bytes are
    // tried again.
    if (written < 0 && errno == EINTR) continue;
    // Zero bytes written sets no errno and would repeat forever, so it is reported as a full disk.
    if (written <= 0) fail("write", written < 0 ? errno : ENOSPC);
    // A write may take only part: of 10 bytes with 4 taken, the next turn offers the last 6.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

void OutputFile::write(std::string_view text) {
  write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void OutputFile::writeAt(std::span<const std::uint8_t> bytes, std::int64_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(descriptor_, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail("write", written < 0 ? errno : ENOSPC);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
    // The offset moves with the remaining bytes, since pwrite leaves the descriptor's own position
    // alone.
    offset += written;
  }
}

std::int64_t OutputFile::seek(std::int64_t offset, int whence) {
  const off_t position = ::lseek(descriptor_, offset, whence);
  if (position < 0) fail("seek in", errno);
  return position;
}

std::size_t OutputFile::readAt(std::span<std::uint8_t> bytes, std::int64_t offset) const {
  for (;;) {
    const ssize_t read = ::pread(descriptor_, bytes.data(), bytes.size(), offset);
    // A short read is returned as it is, and 0 means the end of the file; unlike writeAt(),
    // nothing loops to complete the span.
    if (read >= 0) return static_cast<std::size_t>(read);
    if (errno != EINTR) fail("read back", errno);
  }
}

bool OutputFile::isRegular() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) fail("write", errno);
  return S_ISREG(status.st_mode);
}

bool OutputFile::canSeek() const {
  // Moving by 0 from the current position changes nothing, but fails on a pipe.
  return ::lseek(descriptor_, 0, SEEK_CUR) >= 0;
}

void OutputFile::sync() {
  // The file type is asked first because fsync reports an error for a pipe, which must not fail
  // the run.
  if (isRegular() && ::fsync(descriptor_) != 0) fail("write", errno);
}

void OutputFile::close() {
  const int descriptor = descriptor_;
  // Forgotten before closing, so that when fail() throws, the destructor does not close a number
  // that may already belong to another file. EINTR is not retried for the same reason.
  descriptor_ = -1;
  // A failed close may be the first report of a failed write (on network file systems).
  if (::close(descriptor) != 0 && errno != EINTR) fail("write", errno);
}

}  // namespace turfo
