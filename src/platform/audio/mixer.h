#pragma once
// Audio sources over a backend: one main clip that play() restarts, plus
// overlapping one-shots; volume, pitch, loop, pause; a global listener volume.
// Sources are made once (at object creation) and reused, so steady-state
// playback does not allocate.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/backend.h"
#include "platform/audio/clip.h"
#include "platform/engine/math.h"

namespace pl::audio {

/// Identifies a source of a Mixer; 0 is never a source. Stale ids are ignored.
using SourceId = std::uint32_t;
inline constexpr SourceId kNoSource = 0;

/// All sources of a game, playing through one backend. The backend must outlive the mixer.
class Mixer {
 public:
  /// One-shots a single source can play at once; a further one replaces the oldest.
  static constexpr int kMaxOneShots = 16;

  /// `backend` is borrowed; `reserveSources` pre-sizes the source table.
  explicit Mixer(Backend& backend, std::size_t reserveSources = 256);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  /// Makes a stopped source with volume 1, pitch 1, no loop and no clip.
  SourceId createSource();
  /// Stops the source's voices and frees it.
  void destroySource(SourceId source);
  /// True while `source` names a live source.
  bool valid(SourceId source) const;

  /// Sets the main clip; a different clip stops the main voice (one-shots go on).
  void setClip(SourceId source, ClipPtr clip);
  /// The main clip, null when none.
  const ClipPtr& clip(SourceId source) const;
  /// Restarts the main clip from its beginning; also ends a pause. No clip: nothing plays.
  void play(SourceId source);
  /// Plays `clip` once over whatever is playing, at volume × `volumeScale`; also ends a pause.
  void playOneShot(SourceId source, const ClipPtr& clip, float volumeScale = 1.0f);
  /// Stops the main clip and every one-shot; clears a pause.
  void stop(SourceId source);
  /// Holds everything the source is playing; nothing happens when it plays nothing.
  void pause(SourceId source);
  /// Continues after pause(); nothing happens when the source is not paused.
  void unPause(SourceId source);
  /// True while the main clip or any one-shot is audible (paused: false).
  bool isPlaying(SourceId source) const;
  /// True between pause() and unPause()/play()/stop().
  bool isPaused(SourceId source) const;

  /// Linear volume 0..1 of the source, applied to its main clip and one-shots.
  void setVolume(SourceId source, float volume);
  float volume(SourceId source) const;
  /// Playback rate factor (1 = normal, 2 = an octave up and twice as fast); clamped at 0.
  void setPitch(SourceId source, float pitch);
  float pitch(SourceId source) const;
  /// Whether the main clip repeats.
  void setLoop(SourceId source, bool loop);
  bool loop(SourceId source) const;
  /// World placement; the game plays everything 2D (spatial false, the default).
  void setPosition(SourceId source, Vec3 position);
  Vec3 position(SourceId source) const;
  void setSpatial(SourceId source, bool spatial);
  bool spatial(SourceId source) const;

  /// The global volume 0..1 over every source (the sound switch sets 0 or 1).
  void setListenerVolume(float volume);
  float listenerVolume() const { return listenerVolume_; }

  /// Once per frame: advances the backend by the frame time and frees finished voices.
  void update(double seconds);
  /// Voices the mixer holds now (main clips and one-shots).
  int activeVoices() const;

 private:
  struct SourceData {
    std::uint32_t generation = 1;
    bool alive = false;
    ClipPtr clip;
    VoiceId main = kNoVoice;
    std::array<VoiceId, kMaxOneShots> shots{};
    std::array<float, kMaxOneShots> shotScale{};
    int shotCount = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    bool spatial = false;
    Vec3 position{};
  };

  SourceData* find(SourceId source);
  const SourceData* find(SourceId source) const;
  void reap(SourceData& s);
  void stopAll(SourceData& s);
  void resumeAll(SourceData& s);
  VoiceParams paramsFor(const SourceData& s, float scale, bool loop, bool oneShot) const;

  Backend& backend_;
  std::vector<SourceData> sources_;
  std::vector<std::uint32_t> free_;
  float listenerVolume_ = 1.0f;
  bool warnedNoVoice_ = false;
};

}  // namespace pl::audio
