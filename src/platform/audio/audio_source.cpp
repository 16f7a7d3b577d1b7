/*
 * Bridges the scene fields of an audio component to a Source on the engine's mixer. The fields are
 * copied over in onCreate(); afterwards the setters update field and source together, so writing a
 * field directly does not reach the sound.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_service.h"

namespace pl::audio {

PL_REGISTER_COMPONENT(AudioSource) {
  PL_FIELD(clip);
  PL_FIELD(volume);
  PL_FIELD(pitch);
  PL_FIELD(loop);
  PL_FIELD(playOnAwake);
}

void AudioSource::onCreate() {
  // The source has to be bound to the mixer before it takes the settings below.
  source_ = Source(audioOf(engine()).mixer());
  source_.setClip(clip);
  source_.setVolume(volume);
  source_.setPitch(pitch);
  source_.setLoop(loop);
}

void AudioSource::onStart() {
  if (playOnAwake && clip) play();
}

// A deactivated object falls silent, as a switched-off speaker would.
void AudioSource::onDisable() { source_.stop(); }

void AudioSource::play() { source_.play(); }
void AudioSource::playOneShot(const engine::Asset<Clip>& oneShot, float volumeScale) {
  if (oneShot) source_.playOneShot(oneShot, volumeScale);
}
void AudioSource::stop() { source_.stop(); }
void AudioSource::pause() { source_.pause(); }
void AudioSource::unPause() { source_.unPause(); }
bool AudioSource::isPlaying() const { return source_.isPlaying(); }
void AudioSource::setClip(engine::Asset<Clip> c) {
  clip = std::move(c);
  // Passes the field, since c has been moved from.
  source_.setClip(clip);
}
void AudioSource::setVolume(float v) {
  volume = v;
  source_.setVolume(v);
}
void AudioSource::setPitch(float p) {
  pitch = p;
  source_.setPitch(p);
}
void AudioSource::setLoop(bool on) {
  loop = on;
  source_.setLoop(on);
}

}  // namespace pl::audio
