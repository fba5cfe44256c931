// SPDX-License-Identifier: GPL-2.0-or-later
// SHA-256, as the scene log prints pages and screens.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace turfo {

// SHA-256 of a byte string, as the scene log prints page and text-screen contents.
using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);

// The digest as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace turfo
