#pragma once
// The device side of audio: voices that play one clip each. The mixer builds
// sources (main clip plus overlapping one-shots) on top of this interface.

#include <cstdint>

#include "platform/audio/clip.h"
#include "platform/engine/math.h"

namespace pl::audio {

/// Identifies a playing voice; 0 is never a voice. Ids are not reused while a voice lives.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

/// How a voice starts.
struct VoiceParams {
  float gain = 1.0f;        ///< Linear gain, source volume × one-shot scale.
  float pitch = 1.0f;       ///< Playback rate factor, ≥ 0.
  bool loop = false;        ///< Restart at the end instead of finishing.
  bool oneShot = false;     ///< Informational: started by a one-shot (null backend counts these).
  bool spatial = false;     ///< Placed at `position` in the world; otherwise heard centred (2D).
  Vec3 position{};          ///< World position, used when spatial.
};

/// A sound output that plays voices. Implemented by the null and OpenAL backends.
class Backend {
 public:
  virtual ~Backend() = default;
  /// Starts `clip` from its beginning; kNoVoice when no voice is free.
  virtual VoiceId startVoice(const ClipPtr& clip, const VoiceParams& params) = 0;
  /// Stops a voice and frees it; unknown ids are ignored.
  virtual void stopVoice(VoiceId voice) = 0;
  /// Holds a voice at its current position.
  virtual void pauseVoice(VoiceId voice) = 0;
  /// Continues a paused voice.
  virtual void resumeVoice(VoiceId voice) = 0;
  /// Sets the linear gain of a voice.
  virtual void setVoiceGain(VoiceId voice, float gain) = 0;
  /// Sets the playback rate factor of a voice (≥ 0).
  virtual void setVoicePitch(VoiceId voice, float pitch) = 0;
  /// Switches looping of a voice.
  virtual void setVoiceLoop(VoiceId voice, bool loop) = 0;
  /// Places a voice in the world (spatial) or centres it (2D).
  virtual void setVoicePosition(VoiceId voice, bool spatial, Vec3 position) = 0;
  /// True while a voice is playing or paused; false once it played to its end or for unknown ids.
  virtual bool voiceActive(VoiceId voice) const = 0;
  /// Sets the global output gain (the listener volume), linear.
  virtual void setListenerGain(float gain) = 0;
  /// Places the listener for spatial voices.
  virtual void setListenerPosition(Vec3 position) = 0;
  /// Advances playback by `seconds` of game time: the null backend moves its
  /// voices, the loopback backend renders that much audio; a real device plays on its own clock.
  virtual void advance(double seconds) = 0;
};

}  // namespace pl::audio
