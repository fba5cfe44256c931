// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/wav_recorder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/wav_writer.h"
#include "sound/square_wave.h"
#include "tests/headless/opened_file.h"

namespace turfo {
namespace {

constexpr int kRate = 48'000;
// Enough entries for the sound to span several of the recorder's blocks.
constexpr int kEntries = 500;
constexpr int kEntryUnits = 10;

ToneEntry entry(int index) {
  return {EntryKind::Tone, static_cast<std::uint16_t>(index % 5 == 0 ? 0 : 150 + 31 * index),
          kEntryUnits};
}

// The recorder's file for a made-up sound, given as the show gives it: time first, then the
// entry that starts then.
void record(OutputFile& file) {
  WavRecorder recorder(file, kRate);
  for (int i = 0; i < kEntries; ++i) {
    recorder.advanceTo(i * kEntryUnits);
    recorder.soundStarted(i * kEntryUnits, entry(i));
  }
  recorder.advanceTo(kEntries * kEntryUnits);
  recorder.finish(kEntries * kEntryUnits);
}

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WavRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("turfo_wav_recorder_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

// Into a regular file (its header completed at the end) or through a pipe (its header first,
// once the end is known), the file holds what the synthesiser makes of the same sound.
TEST_F(WavRecorderTest, RecordsTheSynthesisersSamplesIntoAFileOrAPipe) {
  const std::int64_t count = firstSampleOfUnit(kEntries * kEntryUnits, kRate);
  std::vector<float> samples(static_cast<std::size_t>(count));
  SquareWaveSynth synth(kRate);
  for (int i = 0; i < kEntries; ++i) synth.start(i * kEntryUnits, entry(i));
  synth.render(samples);
  const auto expectedPath = directory_ / "expected.wav";
  {
    const auto file = turfo::testing::openedFile(expectedPath.string());
    WavWriter wav(*file, kRate, count);
    wav.add(samples);
    wav.finish();
  }
  const std::string expected = contentsOf(expectedPath);

  const auto recordedPath = directory_ / "recorded.wav";
  record(*turfo::testing::openedFile(recordedPath.string()));
  EXPECT_EQ(contentsOf(recordedPath), expected);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string piped;
  std::thread reader([&] {
    char buffer[65'536];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
      piped.append(buffer, static_cast<std::size_t>(got));
    }
  });
  {
    OutputFile pipe(ends[1], "pipe");
    record(pipe);
  }
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(piped, expected);
}

}  // namespace
}  // namespace turfo
