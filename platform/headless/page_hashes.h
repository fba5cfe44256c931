// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace turfo {

// SHA-256 for the scene log through nettle, which uses the processor's SHA instructions where
// it has them. Most pages stay the same from one scene to the next, so each distinct content is
// hashed once and its digest reused.
class PageHashes {
 public:
  std::string operator()(std::span<const std::uint8_t> bytes);

 private:
  struct Known {
    std::size_t quickHash;
    std::vector<std::uint8_t> bytes;
    std::string digest;
  };
  std::vector<Known> known_;
};

// The digest of `bytes` as 64 lowercase hexadecimal digits, through nettle.
std::string nettleSha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace turfo
