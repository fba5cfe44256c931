// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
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

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void fail(const std::string& path, const std::string& what, int error) {
  throw std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(error));
}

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

// Clipped to full scale and rounded to the nearest step; NaN is written as silence.
std::uint16_t pcmSample(float sample) {
  const double clipped = std::isnan(sample) ? 0.0 : std::clamp<double>(sample, -1.0, 1.0);
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * kFullScale)));
}

void write(std::FILE* file, const std::vector<std::uint8_t>& bytes, const std::string& path) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) fail(path, "write", errno);
}

}  // namespace

void writeWav(const std::string& path, std::span<const float> samples, int sampleRate) {
  if (sampleRate <= 0) {
    throw std::invalid_argument("cannot write " + path + ": sample rate " +
                                std::to_string(sampleRate) + " Hz is not positive");
  }
  constexpr std::size_t kMaxSamples =
      (std::numeric_limits<std::uint32_t>::max() - kHeaderBytesAfterSize) / kBytesPerSample;
  if (samples.size() > kMaxSamples) {
    throw std::runtime_error("cannot write " + path + ": " + std::to_string(samples.size()) +
                             " samples do not fit in a WAV file");
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) fail(path, "open", errno);

  write(file.get(),
        header(static_cast<std::uint32_t>(samples.size() * kBytesPerSample), sampleRate), path);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kSamplesPerWrite * kBytesPerSample);
  for (std::size_t done = 0; done < samples.size(); done += kSamplesPerWrite) {
    bytes.clear();
    for (const float sample :
         samples.subspan(done, std::min(kSamplesPerWrite, samples.size() - done))) {
      putLittleEndian(bytes, pcmSample(sample), kBytesPerSample);
    }
    write(file.get(), bytes, path);
  }
  if (std::fflush(file.get()) != 0) fail(path, "write", errno);
  if (std::fclose(file.release()) != 0) fail(path, "close", errno);
}

}  // namespace turfo
