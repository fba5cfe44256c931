// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/wav_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/headless/opened_file.h"

namespace turfo {
namespace {

// Writes float samples through WavWriter, reads the resulting file back as raw bytes and compares
// them with the expected header fields and 16-bit samples. Tests that need a finished file go
// through writeSamples, then readBytes, then pick fields out with littleEndian and tag. The
// fixture gives each test a directory of its own for these files. The last two tests cover
// refusals: a device that is full, a rate of zero, and a sample count that is missing or not met.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes from the last byte to the first, so the byte at `at` ends up lowest: 44 AC (hex) gives AC,
// then AC44, which is 44,100. A field past the end makes at() throw.
std::uint32_t littleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
  return value;
}

// The range is not checked as littleEndian's is, so the caller must first know that `at` + 4 bytes
// exist.
std::string tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(at),
          bytes.begin() + static_cast<std::ptrdiff_t>(at + 4)};
}

// Writes `samples` as a WAV file in two parts, its sample count given first or, when
// `countFirst` is false, put in the header at the end.
void writeSamples(const std::string& path, const std::vector<float>& samples, int rate,
                  bool countFirst = true) {
  // Declared before the writer, so it is destroyed after it; the writer is given the file by
  // reference.
  const auto file = turfo::testing::openedFile(path);
  WavWriter wav(
      *file, rate,
      countFirst ? std::optional(static_cast<std::int64_t>(samples.size())) : std::nullopt);
  const std::span all(samples);
  // Halving rounds down, so 100,003 samples go in as 50,001 and 50,002, and an empty vector as two
  // empty parts.
  wav.add(all.first(samples.size() / 2));
  wav.add(all.subspan(samples.size() / 2));
  wav.finish();
}

class WavWriterTest : public ::testing::Test {
 protected:
  // The test name and the process id keep tests that run at the same time out of each other's
  // directories.
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("turfo_wav_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

TEST_F(WavWriterTest, WritesAMonoSixteenBitHeaderAndEverySample) {
  const std::vector<float> samples{0.0F,
                                   0.25F,
                                   -0.25F,
                                   1.0F,
                                   -1.0F,
                                   1.5F,
                                   -7.0F,
                                   1.4F / 32'767.0F,
                                   -1.6F / 32'767.0F,
                                   std::numeric_limits<float>::quiet_NaN()};
  const auto path = directory_ / "tone.wav";
  writeSamples(path.string(), samples, 44'100);
  const std::vector<std::uint8_t> bytes = readBytes(path);
  const auto countLast = directory_ / "count-last.wav";
  writeSamples(countLast.string(), samples, 44'100, false);
  // Whether the count is given first or filled in at the end must not change a single byte.
  EXPECT_EQ(readBytes(countLast), bytes);

  // An ASSERT, since the reads below rely on the length: 44 header bytes and 2 for each of the 10
  // samples, 64 in all.
  ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
  EXPECT_EQ(tag(bytes, 0), "RIFF");
  // The RIFF size leaves out the tag and the size field themselves, 8 bytes: 56 for this file.
  EXPECT_EQ(littleEndian(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(tag(bytes, 8), "WAVE");
  EXPECT_EQ(tag(bytes, 12), "fmt ");
  EXPECT_EQ(littleEndian(bytes, 16, 4), 16U);      // format chunk size
  EXPECT_EQ(littleEndian(bytes, 20, 2), 1U);       // PCM
  EXPECT_EQ(littleEndian(bytes, 22, 2), 1U);       // mono
  EXPECT_EQ(littleEndian(bytes, 24, 4), 44'100U);  // sample rate
  EXPECT_EQ(littleEndian(bytes, 28, 4), 88'200U);  // bytes per second
  EXPECT_EQ(littleEndian(bytes, 32, 2), 2U);       // bytes per sample frame
  EXPECT_EQ(littleEndian(bytes, 34, 2), 16U);      // bits per sample
  EXPECT_EQ(tag(bytes, 36), "data");
  EXPECT_EQ(littleEndian(bytes, 40, 4), 2 * samples.size());

  // Rounded to the nearest step, clipped at full scale, NaN silent.
  const std::vector<std::int16_t> expected{0,      8'192,   -8'192, 32'767, -32'767,
                                           32'767, -32'767, 1,      -2,     0};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The cast brings back the sign: -2 is stored as FE FF, read as 65,534, and becomes -2 again
    // in 16 bits.
    EXPECT_EQ(static_cast<std::int16_t>(littleEndian(bytes, 44 + 2 * i, 2)), expected[i]) << i;
  }
}

TEST_F(WavWriterTest, LongRecordingsArriveWhole) {
  std::vector<float> samples(100'003);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 2 == 0) ? 0.5F : -0.5F;
  const auto path = directory_ / "long.wav";
  writeSamples(path.string(), samples, 48'000);
  const std::vector<std::uint8_t> bytes = readBytes(path);
  ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
  // The count is odd, so the last index, 100,002, is even and holds 0.5: 16,383.5 steps, rounded
  // to 16,384.
  EXPECT_EQ(static_cast<std::int16_t>(littleEndian(bytes, bytes.size() - 2, 2)), 16'384);
}

TEST_F(WavWriterTest, AnEmptyRecordingIsAValidFile) {
  const auto path = directory_ / "empty.wav";
  writeSamples(path.string(), {}, 48'000);
  const std::vector<std::uint8_t> bytes = readBytes(path);
  ASSERT_EQ(bytes.size(), 44U);
  EXPECT_EQ(littleEndian(bytes, 40, 4), 0U);
}

TEST_F(WavWriterTest, FailuresNameTheFileAndTheReason) {
  const std::vector<float> samples(10, 0.1F);
  try {
    // On Linux every write to this device fails for lack of space. The try block spans the whole
    // of writeSamples, so it does not matter which step reports it.
    writeSamples("/dev/full", samples, 48'000);
    ADD_FAILURE() << "/dev/full was written";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("/dev/full: No space left"), std::string::npos)
        << error.what();
  }
  EXPECT_THROW(writeSamples((directory_ / "x.wav").string(), samples, 0), std::invalid_argument);
}

TEST_F(WavWriterTest, APipeIsToldTheCountFirstAndGetsExactlyThatMany) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  OutputFile pipe(ends[1], "pipe");
  // A pipe cannot be sought back in to fill in the count, so the constructor has to refuse when
  // none is given.
  EXPECT_THROW(WavWriter(pipe, 48'000, std::nullopt), std::logic_error);

  const auto file = turfo::testing::openedFile((directory_ / "short.wav").string());
  // Three samples are promised and two added, so finish() must throw rather than leave a header
  // that disagrees with the data.
  WavWriter wav(*file, 48'000, 3);
  const std::vector<float> two(2, 0.5F);
  wav.add(two);
  EXPECT_THROW(wav.finish(), std::logic_error);
}

}  // namespace
}  // namespace turfo
