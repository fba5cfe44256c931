// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/wav_writer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace turfo {

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBytesPerSample = 2;
// With the 8 bytes of the "RIFF" tag and the size field itself in front, this makes the 44 of
// kHeaderBytes.
constexpr std::uint32_t kHeaderBytesAfterSize = 36;  // the RIFF size counts from "WAVE" on
constexpr std::size_t kSamplesPerWrite = 16'384;

constexpr std::size_t kHeaderBytes = 44;

// Fields are laid down strictly in file order, `at` moving on with each; the sizes must add up to
// kHeaderBytes, or bytes would be left zero or written past the array.
std::array<std::uint8_t, kHeaderBytes> header(std::uint32_t dataBytes, int sampleRate) {
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  std::array<std::uint8_t, kHeaderBytes> bytes{};
  std::size_t at = 0;
  // Lowest byte first, whatever the machine's own order: 48,000 in four bytes becomes 80 BB 00 00
  // in hex.
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at++] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  const auto tag = [&](const char(&name)[5]) {
    for (int i = 0; i < 4; ++i) bytes[at++] = static_cast<std::uint8_t>(name[i]);
  };
  tag("RIFF");
  put(kHeaderBytesAfterSize + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(kPcmFormat, 2);
  put(kChannels, 2);
  put(rate, 4);
  put(rate * kChannels * kBytesPerSample, 4);
  put(kChannels * kBytesPerSample, 2);
  put(8 * kBytesPerSample, 2);
  tag("data");
  put(dataBytes, 4);
  return bytes;
}

// The RIFF size, the larger of the two sizes in the header, must fit in 32 bits: at most
// 2,147,483,629 samples.
constexpr std::int64_t kMaxSamples =
    (std::numeric_limits<std::uint32_t>::max() - kHeaderBytesAfterSize) / kBytesPerSample;

void checkFits(const OutputFile& file, std::int64_t sampleCount) {
  if (sampleCount < 0 || sampleCount > kMaxSamples) {
    throw std::invalid_argument("cannot write " + file.name() + ": " + std::to_string(sampleCount) +
                                " samples do not fit in a WAV file");
  }
}

// Takes only counts that passed checkFits, so the narrowing loses nothing.
std::uint32_t dataBytes(std::int64_t sampleCount) {
  return static_cast<std::uint32_t>(sampleCount * kBytesPerSample);
}

}  // namespace

WavWriter::WavWriter(OutputFile& file, int sampleRate, std::optional<std::int64_t> sampleCount)
    : file_(file), sampleRate_(sampleRate), sampleCount_(sampleCount) {
  if (sampleRate <= 0) {
    throw std::invalid_argument("cannot write " + file.name() + ": sample rate " +
                                std::to_string(sampleRate) + " Hz is not positive");
  }
  // Without a count, finish() has to go back and rewrite the header, which needs a regular file.
  if (!sampleCount && !file.isRegular()) {
    throw std::logic_error("the sample count of " + file.name() + " is needed before its samples");
  }
  // An unknown count goes in as 0, holding the header's 44 bytes until finish() replaces them.
  checkFits(file, sampleCount.value_or(0));
  file.write(header(dataBytes(sampleCount.value_or(0)), sampleRate));
  bytes_.reserve(kSamplesPerWrite * kBytesPerSample);
}

void WavWriter::add(std::span<const float> samples) {
  // The running total is checked before anything of this block is written, so a block that is too
  // long leaves the file as it was.
  checkFits(file_, added_ + static_cast<std::int64_t>(samples.size()));
  for (std::size_t done = 0; done < samples.size(); done += kSamplesPerWrite) {
    const std::span piece =
        samples.subspan(done, std::min(kSamplesPerWrite, samples.size() - done));
    bytes_.resize(piece.size() * kBytesPerSample);
    for (std::size_t i = 0; i < piece.size(); ++i) {
      // Unsigned, so that the shift below works on the plain bit pattern: -1.0 becomes -32,767, or
      // 8001 in hex, stored as 01 80.
      const auto pcm = static_cast<std::uint16_t>(pcmSample(piece[i]));
      bytes_[kBytesPerSample * i] = static_cast<std::uint8_t>(pcm);
      bytes_[kBytesPerSample * i + 1] = static_cast<std::uint8_t>(pcm >> 8);
    }
    file_.write(bytes_);
  }
  added_ += static_cast<std::int64_t>(samples.size());
}

void WavWriter::finish() {
  if (sampleCount_) {
    if (added_ != *sampleCount_) {
      throw std::logic_error(file_.name() + " got " + std::to_string(added_) + " samples of " +
                             std::to_string(*sampleCount_));
    }
    return;
  }
  // The new header is as long as the first, so the samples after it stay untouched.
  file_.writeAt(header(dataBytes(added_), sampleRate_), 0);
}

}  // namespace turfo
