// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace turfo {
namespace {

// Compares SHA-256 digests, written as lowercase hex, with known values for messages whose lengths
// try the padding at the edges of the 64-byte blocks. Every row of both tables goes through this
// helper, which passes the text's own characters on as bytes without copying them. The text
// therefore has to live until the call returns, which a temporary string made in the argument
// does.
std::string hexOf(std::string_view text) {
  return sha256Hex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Sha256, MatchesTheStandardTestVectors) {
  struct Case {
    std::string message;
    std::string_view digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits into the first padded block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
       "nopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The failure text gives the size alone, since one of the messages is a million characters long.
  for (const Case& c : cases) EXPECT_EQ(hexOf(c.message), c.digest) << c.message.size() << " bytes";
}

TEST(Sha256, BlockBoundariesAroundTheLengthField) {
  // Digests from the coreutils sha256sum of runs of 'a' of these lengths.
  struct Case {
    std::size_t length;
    std::string_view digest;
  };
  // Padding adds one marker byte and an 8-byte length. 55 + 1 + 8 = 64 just fills one block; at 63
  // the marker takes the last byte and the length moves to a second block; at 64 the second block
  // is padding alone.
  const Case cases[] = {
      {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const Case& c : cases) EXPECT_EQ(hexOf(std::string(c.length, 'a')), c.digest) << c.length;
}

}  // namespace
}  // namespace turfo
