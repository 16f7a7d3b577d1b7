#pragma once
// An audio source on an object: one main clip that play() restarts, and
// overlapping one-shots.

#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/engine/object.h"

namespace pl::audio {

class AudioSource final : public engine::Component {
 public:
  // Scene fields.
  engine::Asset<Clip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  /// Starts the clip when the object is first enabled.
  bool playOnAwake = false;

  /// Restarts the main clip.
  void play();
  /// Plays a clip over whatever is playing, at volume × volumeScale.
  void playOneShot(const engine::Asset<Clip>& oneShot, float volumeScale = 1);
  void stop();
  void pause();
  void unPause();
  /// The main clip or any one-shot is sounding.
  bool isPlaying() const;
  void setClip(engine::Asset<Clip> c);
  void setVolume(float v);
  void setPitch(float p);
  void setLoop(bool on);

  void onCreate() override;
  void onStart() override;
  void onDisable() override;

 private:
  Source source_;
};

}  // namespace pl::audio
