#pragma once
// The game's sound: one backend and mixer for the whole program, advanced
// once per frame; AudioSource components play through it.

#include <memory>

#include "platform/audio/backend.h"
#include "platform/audio/mixer.h"
#include "platform/engine/engine.h"

namespace pl::audio {

class AudioService final : public engine::EngineService {
 public:
  /// Owns `backend` (a NullBackend when none is given).
  explicit AudioService(std::unique_ptr<Backend> backend = nullptr);
  ~AudioService() override;
  Mixer& mixer() { return *mixer_; }
  Backend& backend() { return *backend_; }
  /// Global listener volume 0..1.
  void setListenerVolume(float v) { mixer_->setListenerVolume(v); }
  float listenerVolume() const { return mixer_->listenerVolume(); }
  /// Voices advance by the real frame time (sound plays on while the game is paused).
  void endFrame(engine::Engine& engine) override;

 private:
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Mixer> mixer_;
};

/// The audio service of an engine; one with the null backend is made on first use.
AudioService& audioOf(engine::Engine& engine);

}  // namespace pl::audio
