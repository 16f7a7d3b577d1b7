#pragma once
// Builds WAV files in memory for the audio tests.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pl::audio::test {

inline void put32(std::vector<std::byte>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
}
inline void put16(std::vector<std::byte>& b, std::uint32_t v) {
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
}
inline void putTag(std::vector<std::byte>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::byte>(tag[i]));
}

/// A PCM WAV file: `data` holds the raw sample bytes as they go into the file.
struct WavFile {
  int format = 1;
  int channels = 1;
  int rate = 8000;
  int bits = 16;
  int blockAlign = -1;  // -1: computed
  std::vector<std::byte> data;
  bool extraChunkFirst = false;  // an odd-sized "LIST" chunk before "fmt " (tests padding)
  bool dataBeforeFormat = false;
  long dataSizeOverride = -1;
};

inline std::vector<std::byte> makeWav(const WavFile& s) {
  std::vector<std::byte> fmt;
  put16(fmt, static_cast<std::uint32_t>(s.format));
  put16(fmt, static_cast<std::uint32_t>(s.channels));
  put32(fmt, static_cast<std::uint32_t>(s.rate));
  const int align = s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8;
  put32(fmt, static_cast<std::uint32_t>(s.rate * align));
  put16(fmt, static_cast<std::uint32_t>(align));
  put16(fmt, static_cast<std::uint32_t>(s.bits));
  if (s.format == 0xFFFE) {
    put16(fmt, 22);
    put16(fmt, static_cast<std::uint32_t>(s.bits));
    put32(fmt, s.channels == 2 ? 3u : 4u);
    put16(fmt, 1);  // sub-format GUID starts with the PCM tag
    for (int i = 0; i < 14; ++i) fmt.push_back(std::byte{0});
  }
  std::vector<std::byte> body;
  putTag(body, "WAVE");
  auto chunk = [&body](const char* tag, const std::vector<std::byte>& content, long sizeField) {
    putTag(body, tag);
    put32(body, static_cast<std::uint32_t>(sizeField >= 0 ? sizeField : static_cast<long>(content.size())));
    body.insert(body.end(), content.begin(), content.end());
    if (content.size() & 1) body.push_back(std::byte{0});
  };
  if (s.extraChunkFirst) chunk("LIST", std::vector<std::byte>(5, std::byte{'x'}), -1);
  if (s.dataBeforeFormat) chunk("data", s.data, s.dataSizeOverride);
  chunk("fmt ", fmt, -1);
  if (!s.dataBeforeFormat) chunk("data", s.data, s.dataSizeOverride);
  std::vector<std::byte> file;
  putTag(file, "RIFF");
  put32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

/// 16-bit little-endian sample bytes.
inline std::vector<std::byte> pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::byte> b;
  for (std::int16_t v : samples) put16(b, static_cast<std::uint16_t>(v));
  return b;
}

/// A mono 16-bit sine of `hz` for `seconds` at `rate`, amplitude `amp` of full scale.
inline std::vector<std::int16_t> sine(double hz, double seconds, int rate, double amp = 0.5) {
  const int n = static_cast<int>(seconds * rate);
  std::vector<std::int16_t> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(amp * 32767.0 * std::sin(2.0 * 3.14159265358979 * hz * i / rate)));
  return s;
}

}  // namespace pl::audio::test
