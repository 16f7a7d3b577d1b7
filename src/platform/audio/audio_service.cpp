/*
 * Ties the audio backend and mixer to the engine's lifetime and frame, and registers the loader
 * that decodes clip assets.
 */
#include "platform/audio/audio_service.h"

#include "platform/audio/null/null_backend.h"

namespace pl::audio {

AudioService::AudioService(std::unique_ptr<Backend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()),
      mixer_(std::make_unique<Mixer>(*backend_)) {}

AudioService::~AudioService() {
  // The mixer was built on *backend_, so it has to go while the backend still exists.
  mixer_.reset();
  backend_.reset();
}

void AudioService::endFrame(engine::Engine& engine) { mixer_->update(engine.time().unscaledDeltaTime); }

// A service with another backend must be installed before the first call here.
AudioService& audioOf(engine::Engine& engine) {
  if (auto* s = engine.service<AudioService>()) return *s;
  return engine.emplaceService<AudioService>();
}

// Clips are assets: WAV or Ogg files under assets/.
PL_REGISTER_ASSET_LOADER(Clip, [](std::span<const std::byte> bytes, const std::string& path, std::string& error) {
  return decodeClip(bytes, path, error);
});

}  // namespace pl::audio
