#pragma once
// An audio source owned by one object: the handle that an audio component
// holds. Every operation forwards to the mixer; the source is freed with it.

#include "platform/audio/mixer.h"

namespace pl::audio {

/// A mixer source with value ownership; movable, not copyable. The mixer must outlive it.
class Source {
 public:
  /// An empty handle: every operation does nothing and queries read defaults.
  Source() = default;
  /// Makes a new stopped source in `mixer`.
  explicit Source(Mixer& mixer) : mixer_(&mixer), id_(mixer.createSource()) {}
  ~Source() { reset(); }
  Source(Source&& o) noexcept : mixer_(o.mixer_), id_(o.id_) { o.id_ = kNoSource; }
  Source& operator=(Source&& o) noexcept {
    if (this != &o) {
      reset();
      mixer_ = o.mixer_;
      id_ = o.id_;
      o.id_ = kNoSource;
    }
    return *this;
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  /// Frees the source; the handle becomes empty.
  void reset() {
    if (mixer_ && id_ != kNoSource) mixer_->destroySource(id_);
    id_ = kNoSource;
  }
  /// The mixer id (kNoSource when empty).
  SourceId id() const { return id_; }

  /// See Mixer::setClip.
  void setClip(ClipPtr clip) { if (mixer_) mixer_->setClip(id_, std::move(clip)); }
  /// See Mixer::clip.
  const ClipPtr& clip() const { static const ClipPtr none; return mixer_ ? mixer_->clip(id_) : none; }
  /// See Mixer::play.
  void play() { if (mixer_) mixer_->play(id_); }
  /// See Mixer::playOneShot.
  void playOneShot(const ClipPtr& clip, float volumeScale = 1.0f) { if (mixer_) mixer_->playOneShot(id_, clip, volumeScale); }
  /// See Mixer::stop.
  void stop() { if (mixer_) mixer_->stop(id_); }
  /// See Mixer::pause.
  void pause() { if (mixer_) mixer_->pause(id_); }
  /// See Mixer::unPause.
  void unPause() { if (mixer_) mixer_->unPause(id_); }
  /// See Mixer::isPlaying.
  bool isPlaying() const { return mixer_ && mixer_->isPlaying(id_); }
  /// See Mixer::isPaused.
  bool isPaused() const { return mixer_ && mixer_->isPaused(id_); }
  /// See Mixer::setVolume.
  void setVolume(float v) { if (mixer_) mixer_->setVolume(id_, v); }
  /// See Mixer::volume.
  float volume() const { return mixer_ ? mixer_->volume(id_) : 0.0f; }
  /// See Mixer::setPitch.
  void setPitch(float p) { if (mixer_) mixer_->setPitch(id_, p); }
  /// See Mixer::pitch.
  float pitch() const { return mixer_ ? mixer_->pitch(id_) : 1.0f; }
  /// See Mixer::setLoop.
  void setLoop(bool l) { if (mixer_) mixer_->setLoop(id_, l); }
  /// See Mixer::loop.
  bool loop() const { return mixer_ && mixer_->loop(id_); }
  /// See Mixer::setPosition.
  void setPosition(Vec3 p) { if (mixer_) mixer_->setPosition(id_, p); }
  /// See Mixer::setSpatial.
  void setSpatial(bool s) { if (mixer_) mixer_->setSpatial(id_, s); }

 private:
  Mixer* mixer_ = nullptr;
  SourceId id_ = kNoSource;
};

}  // namespace pl::audio
