// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/page_hashes.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

namespace turfo {

// Turns bytes into hexadecimal SHA-256 text and remembers the result by content, so that a
// repeated page costs a cheap hash and a comparison instead of a digest.
std::string nettleSha256Hex(std::span<const std::uint8_t> bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), bytes.data());
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  static constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::string PageHashes::operator()(std::span<const std::uint8_t> bytes) {
  const std::size_t quick = std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (const Known& known : known_) {
    // Different contents can share a quick hash, so the bytes themselves decide; the quick hash
    // only spares most comparisons.
    if (known.quickHash == quick && std::ranges::equal(known.bytes, bytes)) return known.digest;
  }
  // The bytes are copied because the span merely views the caller's memory, which may change
  // before the next call.
  known_.push_back({quick, {bytes.begin(), bytes.end()}, nettleSha256Hex(bytes)});
  return known_.back().digest;
}

}  // namespace turfo
