// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/key_script_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace turfo {
namespace {

using ::testing::HasSubstr;
using namespace std::literals;

// The keys are not sorted by unit: 120 stays ahead of 5, and both keys at unit 5 are kept in their
// order. The last one shows that kLatestUnit itself is still allowed.
TEST(KeyScriptText, ReadsKeysInTheOrderGiven) {
  const Outcome<KeyScript> parsed = keyScriptFrom("120:space,5:a,5:shift,1000000000:down");
  ASSERT_TRUE(parsed) << parsed.reason();
  const KeyScript expected = {{120, *keyNamed("space")},
                              {5, *keyNamed("a")},
                              {5, *keyNamed("shift")},
                              {kLatestUnit, *keyNamed("down")}};
  EXPECT_EQ(*parsed, expected);
}

TEST(KeyScriptText, AnEmptyTextIsAnEmptyScript) {
  EXPECT_EQ(keyScriptFrom("").value(), KeyScript{});
}

TEST(KeyScriptText, RefusesWithOneLineNamingTheBadPart) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  // Each message is only the part that must appear in the refusal. A comma at the very end has its
  // own message, while an empty part between two commas is refused as a key without a UNIT.
  // 1000000001 is one past the limit, and the twenty nines would not fit in 64 bits.
  const Case cases[] = {
      {"5:space,7:tab", "key '7:tab': unknown key 'tab'; KEY is enter, shift, space, up,"},
      {"5:Space", "unknown key 'Space'"},
      {"5:", "unknown key ''"},
      {"space", "key 'space': UNIT must be a whole number from 0 to 1000000000"},
      {"-1:a", "key '-1:a': UNIT must be"},
      {"+1:a", "key '+1:a': UNIT must be"},
      {" 1:a", "key ' 1:a': UNIT must be"},
      {"1000000001:a", "UNIT must be"},
      {"99999999999999999999:a", "UNIT must be"},
      {":a", "key ':a': UNIT must be"},
      {"5:a,", "keys end with a comma"},
      {"5:a,,6:b", "key '': UNIT must be"},
      // A control byte is shown, not passed to the terminal or left to cut the message short.
      {"5:sp\x1B[2Jace", "key '5:sp\\x1B[2Jace': unknown key 'sp\\x1B[2Jace'; KEY is"},
      {"5\0:a"sv, "key '5\\x00:a': UNIT must be"},
  };
  for (const Case& c : cases) {
    const Outcome<KeyScript> parsed = keyScriptFrom(c.text);
    ASSERT_FALSE(parsed) << c.text;
    const std::string& message = parsed.reason();
    EXPECT_THAT(message, HasSubstr(c.message)) << c.text;
    // Holds for the whole message, not just the part quoted in the table.
    EXPECT_EQ(message.find('\n'), std::string::npos) << c.text;
  }
}

TEST(KeyScriptText, LinesAreReadInOrderAndABadOneIsNamedByItsNumber) {
  // The empty line adds no key, and the carriage return before a line end is not taken as part of
  // the key name.
  const Outcome<KeyScript> parsed = keyScriptFromLines("120:space\n5:a\r\n\n5:shift\n", "keys.txt");
  ASSERT_TRUE(parsed) << parsed.reason();
  const KeyScript expected = {
      {120, *keyNamed("space")}, {5, *keyNamed("a")}, {5, *keyNamed("shift")}};
  EXPECT_EQ(*parsed, expected);
  const Outcome<KeyScript> refused = keyScriptFromLines("5:a\n\n9:tab\n10:b", "keys.txt");
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.reason(), HasSubstr("keys.txt line 3 '9:tab': unknown key 'tab'; KEY is"));
  // Commas separate keys only in keyScriptFrom; here a line holds one key.
  EXPECT_THAT(keyScriptFromLines("5:a,6:b", "k").reason(), HasSubstr("k line 1 '5:a,6:b'"));
  // Position 0 means the message begins with this text. The sv suffix keeps the zero byte, at
  // which a plain literal would end.
  EXPECT_EQ(keyScriptFromLines("5:a\n9:\0space\n"sv, "k").reason().find("k line 2 '9:\\x00space'"),
            0U);
}

// A line longer than any key is refused as soon as it is, so that a text without line ends
// is never held whole, and the message does not repeat it.
TEST(KeyScriptText, ALineLongerThanAnyKeyIsRefusedWithoutQuotingIt) {
  KeyScript script;
  // The reader is handed the script to fill, so the script is declared first and outlives it.
  KeyLineReader reader(script, "/dev/zero");
  const std::string block(1 << 16, '\0');
  std::optional<Failure> refused;
  // The first block of 65,536 bytes without a line end is already past the limit of 4096. The
  // bound of 1000 pieces only ends the loop if no refusal ever comes.
  for (int piece = 0; piece < 1000 && !refused; ++piece) refused = reader.take(block);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->reason, "/dev/zero line 1: longer than 4096 bytes, which no UNIT:KEY is");
  // Apart from its length the line would be a good key, as 5000 zeros and a 1 still make unit 1.
  const std::string longLine = "5:a\n" + std::string(5000, '0') + "1:a\n";
  EXPECT_EQ(keyScriptFromLines(longLine, "k").reason(),
            "k line 2: longer than 4096 bytes, which no UNIT:KEY is");
}

// A file is read in blocks, so a line may be cut anywhere: given a byte at a time, the script
// and the refusal are those of the whole text.
TEST(KeyScriptText, LinesCutBetweenPiecesReadAsWhole) {
  const auto readInBytes = [](std::string_view text) -> Outcome<KeyScript> {
    KeyScript script;
    KeyLineReader reader(script, "keys.txt");
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (std::optional<Failure> refused = reader.take(text.substr(at, 1))) return *refused;
    }
    // A last line without a line end, such as "7:q" below, is complete only once finish() says
    // that no more is coming.
    if (std::optional<Failure> refused = reader.finish()) return *refused;
    return script;
  };
  const std::string longLine = "5:a\n" + std::string(5000, '0') + "1:a\r\n";
  // The texts include a carriage return cut from its line feed, a last line without an end, a unit
  // past the limit, empty lines alone and a line that is too long.
  for (const std::string_view text :
       {"120:space\n5:a\r\n\n5:shift\n"sv, "1000000000:down\r\n7:q"sv, "5:a\n\n9:tab\n10:b"sv,
        "5:a\n12345678901:b\n"sv, "\n\n"sv, std::string_view(longLine)}) {
    const Outcome<KeyScript> whole = keyScriptFromLines(text, "keys.txt");
    const Outcome<KeyScript> cut = readInBytes(text);
    // Must agree before the branch below, which reads the script or the reason from both results.
    ASSERT_EQ(cut.ok(), whole.ok()) << text;
    if (whole) {
      EXPECT_EQ(*cut, *whole) << text;
    } else {
      EXPECT_EQ(cut.reason(), whole.reason()) << text;
    }
  }
}

}  // namespace
}  // namespace turfo
