#pragma once
// The audio backend without a device: voices keep the same state as on a
// sound card (position in the clip, pause, loop), advanced by the game's time.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/backend.h"

namespace pl::audio {

/// Silent backend for tests and headless runs; counts what would have been heard.
class NullBackend final : public Backend {
 public:
  /// What a started voice would play (passed to the start observer).
  struct Start {
    const Clip* clip;
    float gain;       ///< Voice gain, before the listener volume.
    float pitch;
    bool oneShot;
    float listenerGain;
  };

  /// `maxVoices` is the number of voices that can sound at once.
  explicit NullBackend(std::uint32_t maxVoices = 256);
  ~NullBackend() override;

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
  /// Moves every unpaused voice by seconds × pitch; a voice without loop ends at the clip's end.
  void advance(double seconds) override;

  /// Voices started since construction (main clips and one-shots).
  std::uint64_t voicesStarted() const { return started_; }
  /// One-shots started since construction.
  std::uint64_t oneShotsStarted() const { return oneShots_; }
  /// Voices playing or paused now.
  std::uint32_t voicesActive() const;
  /// Seconds into its clip of a voice (0 for unknown ids).
  double voiceTime(VoiceId voice) const;
  /// Current gain of a voice (0 for unknown ids).
  float voiceGain(VoiceId voice) const;
  /// The listener gain last set.
  float listenerGain() const { return listenerGain_; }
  /// Called for every started voice (recording listeners in tests); empty to clear.
  void setStartObserver(std::function<void(const Start&)> observer) { observer_ = std::move(observer); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint64_t started_ = 0;
  std::uint64_t oneShots_ = 0;
  float listenerGain_ = 1.0f;
  std::function<void(const Start&)> observer_;
};

}  // namespace pl::audio
