#pragma once
// Audio clips: decoded 16-bit PCM in memory, from WAV or Ogg Vorbis bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pl::audio {

/// A decoded sound: interleaved signed 16-bit samples, mono or stereo. Immutable once made.
class Clip {
 public:
  /// `samples` holds frames × channels values; channels is 1 or 2, sampleRate in Hz.
  Clip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

  /// The file or asset name the clip came from (for logs).
  const std::string& name() const { return name_; }
  /// 1 (mono) or 2 (stereo).
  int channels() const { return channels_; }
  /// Frames per second.
  int sampleRate() const { return sampleRate_; }
  /// Interleaved samples, frameCount() × channels() values.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  /// Number of sample frames.
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  /// Length in seconds at pitch 1.
  double duration() const { return static_cast<double>(frameCount()) / sampleRate_; }
  /// A number unique to this clip within the process; backends key their device buffers by it.
  std::uint64_t id() const { return id_; }

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
  std::uint64_t id_;
};

/// Clips are shared between the asset cache, sources and playing voices.
using ClipPtr = std::shared_ptr<const Clip>;

/// Decodes a RIFF WAV file (PCM, 8 or 16 bit, mono or stereo). Null with `error` set on a fault.
ClipPtr decodeWav(std::span<const std::byte> bytes, const std::string& name, std::string& error);
/// Decodes an Ogg Vorbis file (mono or stereo). Null with `error` set on a fault.
ClipPtr decodeOgg(std::span<const std::byte> bytes, const std::string& name, std::string& error);
/// Decodes WAV or Ogg, chosen by the file's signature. Null with `error` set on a fault.
ClipPtr decodeClip(std::span<const std::byte> bytes, const std::string& name, std::string& error);
/// Reads and decodes a WAV or Ogg file at `path`. Null with `error` set on a fault.
ClipPtr loadClipFile(const std::string& path, std::string& error);

}  // namespace pl::audio
