// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace turfo {

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBytesPerSample = 2;
constexpr std::uint32_t kHeaderBytesAfterSize = 36;  // the RIFF size counts from "WAVE" on
constexpr double kFullScale = 32'767.0;
constexpr std::size_t kSamplesPerWrite = 16'384;

void putLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
  bytes.insert(bytes.end(), tag, tag + 4);
}

std::vector<std::uint8_t> header(std::uint32_t dataBytes, int sampleRate) {
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  std::vector<std::uint8_t> bytes;
  putTag(bytes, "RIFF");
  putLittleEndian(bytes, kHeaderBytesAfterSize + dataBytes, 4);
  putTag(bytes, "WAVE");
  putTag(bytes, "fmt ");
  putLittleEndian(bytes, 16, 4);
  putLittleEndian(bytes, kPcmFormat, 2);
  putLittleEndian(bytes, kChannels, 2);
  putLittleEndian(bytes, rate, 4);
  putLittleEndian(bytes, rate * kChannels * kBytesPerSample, 4);
  putLittleEndian(bytes, kChannels * kBytesPerSample, 2);
  putLittleEndian(bytes, 8 * kBytesPerSample, 2);
  putTag(bytes, "data");
  putLittleEndian(bytes, dataBytes, 4);
  return bytes;
}

}  // namespace

std::int16_t pcmSample(float sample) {
  const double clipped = std::isnan(sample) ? 0.0 : std::clamp<double>(sample, -1.0, 1.0);
  // Halves away from zero, as lround, without its call: the product and the added half are
  // exact in a double.
  const double scaled = clipped * kFullScale;
  return static_cast<std::int16_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
}

void writeWav(OutputFile& file, std::int64_t sampleCount, int sampleRate,
              const SampleSource& source) {
  if (sampleRate <= 0) {
    throw std::invalid_argument("cannot write " + file.name() + ": sample rate " +
                                std::to_string(sampleRate) + " Hz is not positive");
  }
  constexpr std::int64_t kMaxSamples =
      (std::numeric_limits<std::uint32_t>::max() - kHeaderBytesAfterSize) / kBytesPerSample;
  if (sampleCount < 0 || sampleCount > kMaxSamples) {
    throw std::invalid_argument("cannot write " + file.name() + ": " + std::to_string(sampleCount) +
                                " samples do not fit in a WAV file");
  }
  file.write(header(static_cast<std::uint32_t>(sampleCount * kBytesPerSample), sampleRate));
  std::vector<float> samples(kSamplesPerWrite);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kSamplesPerWrite * kBytesPerSample);
  for (std::int64_t done = 0; done < sampleCount;) {
    const auto count =
        static_cast<std::size_t>(std::min<std::int64_t>(kSamplesPerWrite, sampleCount - done));
    const std::span<float> piece(samples.data(), count);
    source(piece);
    bytes.clear();
    for (const float sample : piece) {
      const auto pcm = static_cast<std::uint16_t>(pcmSample(sample));
      bytes.push_back(static_cast<std::uint8_t>(pcm));
      bytes.push_back(static_cast<std::uint8_t>(pcm >> 8));
    }
    file.write(bytes);
    done += static_cast<std::int64_t>(count);
  }
}

}  // namespace turfo
