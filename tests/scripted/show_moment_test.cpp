// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/show_moment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace turfo {
namespace {

// Scenes at 0 (two of them), 87964 and 118486; the show ends at unit 120829, 3:27.394 in.
const SceneTable kTable{
    {{"initGreetings", 0}, {"introScene", 0}, {"greetingsScene", 87964}, {"closingScene", 118486}},
    120829};

// One accepted text with the unit it must give. GoogleTest finds the friend PrintTo through the
// argument's type and shows the text in its messages instead of the struct's raw bytes.
struct Case {
  std::string text;
  // Decides how a number without any mark is read: 151 is unit 151 under Units, but 151 seconds,
  // so unit 87973, under Seconds. A scene's name or a marked time such as 2m31s gives the same
  // unit under both.
  BareNumber bare;
  Unit unit;
  friend void PrintTo(const Case& c, std::ostream* out) { *out << '\'' << c.text << '\''; }
};

class ShowMomentReading : public ::testing::TestWithParam<Case> {};

TEST_P(ShowMomentReading, NamesTheUnitPlayedThen) {
  const Outcome<Unit> unit = showMoment(GetParam().text, kTable, GetParam().bare, "--start-at");
  // This has to be an ASSERT: the next line dereferences the outcome, which holds a unit only on
  // success.
  ASSERT_TRUE(unit) << unit.reason();
  EXPECT_EQ(*unit, GetParam().unit);
}

// t seconds in is unit floor(t x 1193180 / 2048): 151 s is unit 87973.7..., 151.5 s 88265.2...
INSTANTIATE_TEST_SUITE_P(
    Moments, ShowMomentReading,
    ::testing::Values(
        Case{"greetingsScene", BareNumber::Units, 87964},
        Case{"greetingsScene", BareNumber::Seconds, 87964},
        Case{"introScene", BareNumber::Units, 0}, Case{"0", BareNumber::Units, 0},
        Case{"151", BareNumber::Units, 151}, Case{"120829", BareNumber::Units, 120829},
        Case{"151", BareNumber::Seconds, 87973}, Case{"2:31", BareNumber::Units, 87973},
        Case{"151s", BareNumber::Units, 87973}, Case{"2m31s", BareNumber::Units, 87973},
        Case{"2m31s", BareNumber::Seconds, 87973}, Case{"002:31", BareNumber::Units, 87973},
        Case{"2:31.5", BareNumber::Units, 88265}, Case{"151.5s", BareNumber::Seconds, 88265},
        Case{"151.5", BareNumber::Seconds, 88265}, Case{"2m31.5s", BareNumber::Units, 88265},
        Case{"2m", BareNumber::Units, 69912}, Case{"0.1s", BareNumber::Units, 58},
        Case{"0:00", BareNumber::Units, 0}, Case{"0s", BareNumber::Units, 0},
        // The end is shown as 3:27.4, which names the end (unit 120832.5...).
        Case{"3:27.4", BareNumber::Units, 120829}));

struct Refusal {
  std::string text;
  BareNumber bare;
  friend void PrintTo(const Refusal& r, std::ostream* out) { *out << '\'' << r.text << '\''; }
};

class ShowMomentRefusal : public ::testing::TestWithParam<Refusal> {};

// The option's name passed in serves only as the start of the message. The value follows in quotes
// exactly as typed, so an empty text or a leading space can still be seen in the refusal.
TEST_P(ShowMomentRefusal, SaysWhatIsAcceptedInOneLineNamingTheValue) {
  const Outcome<Unit> unit = showMoment(GetParam().text, kTable, GetParam().bare, "--start-at");
  ASSERT_FALSE(unit) << GetParam().text;
  EXPECT_TRUE(unit.reason().starts_with("--start-at '" + GetParam().text + "': ")) << unit.reason();
  EXPECT_EQ(unit.reason().find('\n'), std::string::npos);
}

// Names must match whole and in case. Units are whole numbers, so 151.5 fails here though it
// passes as seconds. After a colon there must be exactly two digits below 60, with one decimal at
// most, while the minutes may have leading zeros. 3:27.5 would be unit 120891 and 208 seconds unit
// 121182, both past the end at 120829. The rows of twenty nines exceed any 64-bit integer and must
// be refused, not wrapped round to a small number.
INSTANTIATE_TEST_SUITE_P(
    BadMoments, ShowMomentRefusal,
    ::testing::Values(Refusal{"", BareNumber::Units}, Refusal{"greetings", BareNumber::Units},
                      Refusal{"GreetingsScene", BareNumber::Units},
                      Refusal{"12x", BareNumber::Units}, Refusal{"-1", BareNumber::Units},
                      Refusal{"+5", BareNumber::Units}, Refusal{" 2:31", BareNumber::Units},
                      Refusal{"151.5", BareNumber::Units}, Refusal{"2:60", BareNumber::Units},
                      Refusal{"2:3", BareNumber::Units}, Refusal{"2:031", BareNumber::Units},
                      Refusal{"2:31.", BareNumber::Units}, Refusal{"2:31.55", BareNumber::Units},
                      Refusal{":31", BareNumber::Units}, Refusal{"2:31s", BareNumber::Units},
                      Refusal{"2m31", BareNumber::Seconds}, Refusal{"2m60s", BareNumber::Seconds},
                      Refusal{"m5s", BareNumber::Seconds}, Refusal{"s", BareNumber::Seconds},
                      Refusal{".5", BareNumber::Seconds}, Refusal{"1e2", BareNumber::Seconds},
                      Refusal{"120830", BareNumber::Units}, Refusal{"3:27.5", BareNumber::Units},
                      Refusal{"208", BareNumber::Seconds},
                      Refusal{"99999999999999999999", BareNumber::Units},
                      Refusal{"99999999999999999999:00", BareNumber::Units}));

// The wording follows the reading of bare numbers: under Units the message offers a unit from 0 to
// the end, under Seconds it offers 151 as a time.
TEST(ShowMoment, RefusalsSayWhatIsAcceptedOrWhereTheShowEnds) {
  EXPECT_EQ(showMoment("nowhere", kTable, BareNumber::Units, "--start-at").reason(),
            "--start-at 'nowhere': must be a scene name from --list-scenes, a unit from 0 to "
            "120829, or a time such as 2:31 or 151s, up to 3:27.4");
  EXPECT_EQ(showMoment("2m3", kTable, BareNumber::Seconds, "t").reason(),
            "t '2m3': must be a time such as 2:31, 151 or 2m31s, up to 3:27.4 (unit 120829), or "
            "a scene's name");
  // A well-formed time beyond the end gets its own reason, so the reader learns that the length is
  // wrong and not the spelling.
  EXPECT_EQ(showMoment("4:00", kTable, BareNumber::Units, "--to").reason(),
            "--to '4:00': past the end of the show at 3:27.4 (unit 120829)");
  // sceneStart takes names alone: 151, which showMoment accepts as a unit, is refused here, and
  // the message lists the names in the table's order.
  EXPECT_EQ(sceneStart("greetingsScene", kTable, "scene").value(), 87964);
  EXPECT_EQ(sceneStart("151", kTable, "scene").reason(),
            "scene '151': no such scene; the scenes are initGreetings, introScene, "
            "greetingsScene, closingScene");
}

// The last two rows test the carry: unit 699070 starts 1199.899 s in and rounds up to 19:59.9,
// while 699071 starts at 1199.901 s, and its next tenth is 1200.0, which has to carry through the
// seconds into the minutes.
TEST(ShowTime, IsMinutesSecondsAndTenthsRoundedUp) {
  // Unit n starts n x 2048 / 1193180 s in: unit 58 at 0.0996 s, 59 at 0.1013 s.
  const std::pair<Unit, std::string> cases[] = {
      {0, "0:00.0"},       {1, "0:00.1"},       {58, "0:00.1"},    {59, "0:00.2"},
      {34956, "1:00.0"},   {35000, "1:00.1"},   {87964, "2:31.0"}, {120829, "3:27.4"},
      {699070, "19:59.9"}, {699071, "20:00.0"},
  };
  for (const auto& [unit, time] : cases) EXPECT_EQ(showTime(unit), time) << unit;
}

TEST(ShowTime, ReadBackNamesTheSameSceneAsTheUnit) {
  for (const SceneStart& scene : kTable.scenes) {
    const Outcome<Unit> unit = showMoment(showTime(scene.unit), kTable, BareNumber::Units, "t");
    ASSERT_TRUE(unit) << unit.reason();
    // Rounding up is what keeps this true. Greetings at 87964 is shown as 2:31.0, which reads back
    // as 87973, 9 units into the scene; rounded down to 2:30.9 it would name a unit of the scene
    // before.
    EXPECT_GE(*unit, scene.unit) << scene.name;
    // A tenth of a second is 58.26 units long, so rounding up to the next tenth moves the moment
    // by 58 whole units at most.
    EXPECT_LE(*unit, scene.unit + 58) << scene.name;
  }
}

}  // namespace
}  // namespace turfo
