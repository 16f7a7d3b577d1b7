#pragma once
// The OpenAL Soft backend: a real output device, or a loopback device that
// renders into memory with no sound card (tests measure what was played).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/backend.h"

namespace pl::audio {

/// Plays voices through OpenAL sources. Create with openDevice() or openLoopback().
class OpenAlBackend final : public Backend {
 public:
  /// Opens the default output device; null with `error` set when there is none.
  /// The sound libraries' own messages while probing are silenced (unless
  /// ALSOFT_LOGLEVEL is set), so the caller's one line is all a player sees.
  static std::unique_ptr<OpenAlBackend> openDevice(std::string& error);
  /// Opens an offline renderer: float samples at `sampleRate` Hz, 1 or 2 channels,
  /// produced by advance() or renderFrames(). Null with `error` set when unsupported.
  static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate, int channels, std::string& error);
  ~OpenAlBackend() override;

  VoiceId startVoice(const ClipPtr& clip, const VoiceParams& params) override;
  void stopVoice(VoiceId voice) override;
  void pauseVoice(VoiceId voice) override;
  void resumeVoice(VoiceId voice) override;
  void setVoiceGain(VoiceId voice, float gain) override;
  void setVoicePitch(VoiceId voice, float pitch) override;
  void setVoiceLoop(VoiceId voice, bool loop) override;
  void setVoicePosition(VoiceId voice, bool spatial, Vec3 position) override;
  bool voiceActive(VoiceId voice) const override;
  void setListenerGain(float gain) override;
  void setListenerPosition(Vec3 position) override;
  /// Loopback: renders `seconds` of audio into the capture buffer. Device: frees unused clip buffers.
  void advance(double seconds) override;

  /// True for a loopback renderer.
  bool isLoopback() const;
  /// Loopback: renders `frames` sample frames and appends them to the capture buffer.
  void renderFrames(std::size_t frames);
  /// Loopback: everything rendered so far, interleaved floats in -1..1.
  std::span<const float> captured() const;
  /// Loopback: empties the capture buffer.
  void clearCaptured();
  /// Output sample rate in Hz and channel count.
  int sampleRate() const;
  int channels() const;

 private:
  struct Impl;
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pl::audio
