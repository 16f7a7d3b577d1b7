/*
 * Decodes WAV and Ogg Vorbis bytes into clips of interleaved 16-bit samples, mono or stereo.
 * loadClipFile() reads a file and hands it to decodeClip(), which picks the decoder by the leading
 * four bytes. Failures return null with a message that starts with the clip's name; on success the
 * error string is left untouched.
 */
#include "platform/audio/clip.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace pl::audio {

namespace {

// Atomic, so clips built on different threads still get distinct ids; counting starts at 1.
std::atomic<std::uint64_t> nextClipId{1};

// Assembles little-endian bytes one by one, which works for unaligned data and on hosts of either
// byte order.
std::uint32_t readU32(const std::byte* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t readU16(const std::byte* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8);
}

// The caller must have checked that four bytes are readable at p.
bool tagIs(const std::byte* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

ClipPtr fail(std::string& error, const std::string& name, const std::string& what) {
  error = name + ": " + what;
  return nullptr;
}

constexpr const char* kWavFix = "; export it as a PCM WAV (8 or 16 bit, mono or stereo)";

}  // namespace

Clip::Clip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)),
      id_(nextClipId.fetch_add(1)) {}

ClipPtr decodeWav(std::span<const std::byte> bytes, const std::string& name, std::string& error) {
  // The 12 bytes are the RIFF tag, a size and the WAVE tag. The size is not read; the bounds below
  // come from the buffer itself.
  if (bytes.size() < 12 || !tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE"))
    return fail(error, name, std::string("not a WAV file (no RIFF/WAVE header)") + kWavFix);

  bool haveFormat = false;
  int channels = 0, sampleRate = 0, bits = 0;
  std::size_t pos = 12;
  // Walks the chunks, each an 8-byte header plus body. The condition guarantees a full header, so
  // available cannot underflow. Chunks other than 'fmt ' and 'data' are stepped over.
  while (pos + 8 <= bytes.size()) {
    const std::byte* chunk = bytes.data() + pos;
    const std::uint64_t size = readU32(chunk + 4);
    const std::size_t body = pos + 8;
    const std::size_t available = bytes.size() - body;
    if (tagIs(chunk, "fmt ")) {
      // The fields read below take up 16 bytes, so a shorter chunk would be read past its end.
      if (size < 16 || size > available)
        return fail(error, name, std::string("the 'fmt ' chunk is truncated") + kWavFix);
      const std::byte* f = bytes.data() + body;
      std::uint16_t format = readU16(f);
      channels = readU16(f + 2);
      sampleRate = static_cast<int>(readU32(f + 4));
      const int blockAlign = readU16(f + 12);
      bits = readU16(f + 14);
      // WAVE_FORMAT_EXTENSIBLE carries the real format in the first two bytes of its sub-format GUID.
      if (format == 0xFFFE && size >= 26) format = readU16(f + 24);
      // Tag 1 is plain PCM, the one encoding the sample loop below can read.
      if (format != 1)
        return fail(error, name, "compressed WAV (format tag " + std::to_string(format) + ") is not supported" + kWavFix);
      if (channels != 1 && channels != 2)
        return fail(error, name, std::to_string(channels) + " channels are not supported" + kWavFix);
      if (bits != 8 && bits != 16)
        return fail(error, name, std::to_string(bits) + "-bit samples are not supported" + kWavFix);
      if (sampleRate <= 0 || sampleRate > 384000)
        return fail(error, name, "invalid sample rate " + std::to_string(sampleRate) + kWavFix);
      // 16-bit stereo, for example, must give 2 * 16 / 8 = 4. The sample loop assumes tightly
      // packed frames, so other layouts are refused.
      if (blockAlign != channels * bits / 8)
        return fail(error, name, "block size " + std::to_string(blockAlign) + " does not match the sample format" + kWavFix);
      haveFormat = true;
    } else if (tagIs(chunk, "data")) {
      // The checked format supplies the frame size, and without it the division below would be by
      // zero.
      if (!haveFormat) return fail(error, name, std::string("the 'data' chunk comes before 'fmt '") + kWavFix);
      if (size > available)
        return fail(error, name, "the 'data' chunk declares " + std::to_string(size) + " bytes but the file holds " +
                                     std::to_string(available) + "; the file is truncated");
      const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
      const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(channels);
      // Integer division drops an incomplete last frame: 10 bytes of 4-byte frames give 2 frames.
      const std::size_t frames = static_cast<std::size_t>(size) / frameBytes;
      if (frames == 0) return fail(error, name, "the file holds no samples");
      std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
      const std::byte* d = bytes.data() + body;
      for (std::size_t i = 0; i < samples.size(); ++i) {
        // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512. 16-bit samples are already signed and keep their bits.
        if (bits == 8)
          samples[i] = static_cast<std::int16_t>((static_cast<int>(d[i]) - 128) * 256);
        else
          samples[i] = static_cast<std::int16_t>(readU16(d + 2 * i));
      }
      return std::make_shared<const Clip>(name, channels, sampleRate, std::move(samples));
    }
    // An unneeded chunk that runs past the end stops the walk, and the error below names the chunk
    // still being looked for.
    if (size > available) break;
    // Chunk bodies are padded to an even length: a 5-byte body at offset 20 puts the next header
    // at 26.
    pos = body + static_cast<std::size_t>(size) + (size & 1);
  }
  return fail(error, name, std::string(haveFormat ? "no 'data' chunk" : "no 'fmt ' chunk") + kWavFix);
}

ClipPtr decodeOgg(std::span<const std::byte> bytes, const std::string& name, std::string& error) {
  // The decoder takes its length as an int, so a larger size would not survive the cast.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return fail(error, name, "the file is too large");
  int code = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &code, nullptr);
  if (!vorbis)
    return fail(error, name, "not a readable Ogg Vorbis file (decoder error " + std::to_string(code) +
                                 "); re-encode it as Ogg Vorbis or WAV");
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  const int channels = info.channels;
  const int sampleRate = static_cast<int>(info.sample_rate);
  if (channels != 1 && channels != 2) {
    // The decoder is freed by hand, so each return after a successful open has to close it first.
    stb_vorbis_close(vorbis);
    return fail(error, name, std::to_string(channels) + " channels are not supported; mix it down to mono or stereo");
  }
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis)) *
                  static_cast<std::size_t>(channels));
  short chunk[4096];
  for (;;) {
    // The 4096 counts shorts in the buffer, not frames, so stereo yields at most 2048 frames per
    // call. The result is frames per channel, hence the multiplication when appending.
    const int frames = stb_vorbis_get_samples_short_interleaved(vorbis, channels, chunk, 4096);
    if (frames <= 0) break;
    samples.insert(samples.end(), chunk, chunk + frames * channels);
  }
  stb_vorbis_close(vorbis);
  if (samples.empty() || sampleRate <= 0) return fail(error, name, "the Ogg file holds no samples");
  return std::make_shared<const Clip>(name, channels, sampleRate, std::move(samples));
}

ClipPtr decodeClip(std::span<const std::byte> bytes, const std::string& name, std::string& error) {
  // The content decides, not the file extension. The size check comes first because tagIs() reads
  // four bytes.
  if (bytes.size() >= 4 && tagIs(bytes.data(), "OggS")) return decodeOgg(bytes, name, error);
  if (bytes.size() >= 4 && tagIs(bytes.data(), "RIFF")) return decodeWav(bytes, name, error);
  return fail(error, name, "neither a WAV nor an Ogg Vorbis file; use one of these formats");
}

ClipPtr loadClipFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, path, "cannot open the file; check the path");
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return fail(error, path, "read error");
  // The path doubles as the clip's name and as the prefix of decoder errors.
  return decodeClip(std::as_bytes(std::span<const char>(raw)), path, error);
}

}  // namespace pl::audio
