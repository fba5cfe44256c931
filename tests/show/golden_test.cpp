// SPDX-License-Identifier: GPL-2.0-or-later
// The show as recorded once and reviewed: a hash of every page and of the sound so far at
// each scene end and at the end of the show. Any change to what the show draws or plays
// shows up here; the failure prints the new table line.

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/show/whole_show_run.h"

namespace turfo::testing {
namespace {

// 64-bit FNV-1a.
class Fnv1a {
 public:
  void add(std::uint8_t byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001b3ULL;
  }
  void addLittleEndian(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) add(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// All eight pages, and in Text40 the character cells as well.
std::uint64_t screenHash(const Display& display) {
  Fnv1a hash;
  for (int page = 0; page < kPageCount; ++page) {
    for (const std::uint8_t pixel : display.page(page)) hash.add(pixel);
  }
  if (display.mode() == ScreenMode::Text40) {
    for (const TextCell& cell : display.textScreen()) {
      hash.add(cell.character);
      hash.add(cell.attribute);
    }
  }
  return hash.value();
}

// Every entry started so far: start unit, kind, frequency and length.
std::uint64_t soundHash(const std::vector<StartedSound>& sounds) {
  Fnv1a hash;
  for (const StartedSound& sound : sounds) {
    hash.addLittleEndian(static_cast<std::uint64_t>(sound.unit), 8);
    hash.add(sound.entry.kind == EntryKind::Tone ? 0 : 1);
    hash.addLittleEndian(sound.entry.frequency, 2);
    hash.addLittleEndian(sound.entry.length, 2);
  }
  return hash.value();
}

struct Moment {
  std::string name;
  Unit unit = 0;
  std::uint64_t screen = 0;
  std::uint64_t sound = 0;
};

std::string tableLine(const Moment& moment) {
  std::array<char, 160> line{};
  std::snprintf(line.data(), line.size(),
                "{\"%s\", %" PRId64 ", 0x%016" PRIx64 "ULL, 0x%016" PRIx64 "ULL},",
                moment.name.c_str(), moment.unit, moment.screen, moment.sound);
  return line.data();
}

// Recorded from the first complete run of the show, after checking it against the counts,
// texts and key behaviour the show tests assert.
// A throw while building it before main would just fail the run.
// NOLINTNEXTLINE(cert-err58-cpp)
const std::vector<Moment> kGolden{
    {"initGreetings", 0, 0x4a6410bd92766325ULL, 0xcbf29ce484222325ULL},
    {"prerenderScene", 0, 0x7c00f810a08049e0ULL, 0xcbf29ce484222325ULL},
    {"bootLoaderScene", 11823, 0xd2ce7d700d88d776ULL, 0x50724b97b6bf6525ULL},
    {"loadingFlashScene", 13152, 0x8030b2031d5e0db8ULL, 0x9948301a73a668c3ULL},
    {"nightScene", 13152, 0x912414673fa38e27ULL, 0x9948301a73a668c3ULL},
    {"creditsScene", 18411, 0xb9081fa7ea6d2cf3ULL, 0xda069b580343cbc7ULL},
    {"growAndMowScene", 54506, 0x0e11d60101fea47fULL, 0x94c4a6fe31a3e2b0ULL},
    {"overgrowthScene", 60329, 0x857567e31cb7d2efULL, 0x714c114bf31f592dULL},
    {"lighterScene", 69524, 0x8c1a5fd3f35d3011ULL, 0x8cee3d6a73c1a2f5ULL},
    {"wildfireScene", 87964, 0x5aaff5d0576f5dceULL, 0x5fadb7bf2ec584ecULL},
    {"greetingsScene", 107710, 0x5aaff5d0576f5dceULL, 0x9d963be0aa8b7390ULL},
    {"fireEngineScene", 118486, 0xc8daa8ca3f451a2eULL, 0xbbcc409d6ff36f8bULL},
    {"endShow", 120829, 0x478864b639565659ULL, 0x31599d0e3ce94330ULL},
};

TEST(GoldenTest, EveryMomentMatchesTheRecording) {
  auto run = std::make_unique<WholeShowRun>();
  std::vector<Moment> moments;
  const auto record = [&](std::string name, const Show& show) {
    moments.push_back({std::move(name), show.clock().now(), screenHash(show.display()),
                       soundHash(run->sounds())});
  };
  run->observer.onScene = [&](const SceneEnd& end, const Show& show) { record(end.scene, show); };
  run->observer.onEnding = [&](const Show& show) { record("endShow", show); };
  run->play();

  ASSERT_EQ(moments.size(), kGolden.size()) << [&] {
    std::string table;
    for (const Moment& moment : moments) table += tableLine(moment) + "\n";
    return "recorded moments:\n" + table;
  }();
  for (std::size_t i = 0; i < moments.size(); ++i) {
    const Moment& actual = moments[i];
    const Moment& expected = kGolden[i];
    const bool same = actual.name == expected.name && actual.unit == expected.unit &&
                      actual.screen == expected.screen && actual.sound == expected.sound;
    EXPECT_TRUE(same) << "moment " << i << " differs; new value:\n" << tableLine(actual);
  }
}

}  // namespace
}  // namespace turfo::testing
