/*
 * Queues window events, opens the audio device and loads the window icon, where missing sound or a
 * missing icon costs a warning and not the start.
 */
#include "app/window_setup.h"

#include <string>

#include "platform/audio/openal/openal_backend.h"
#include "platform/engine/log.h"

namespace pinlight {

void EventQueue::listen(const void* e, void* self) {
  const auto& event = *static_cast<const SDL_Event*>(e);
  auto& q = *static_cast<EventQueue*>(self);
  // Ignoring key repeats keeps a held F11 to one toggle; the event is still queued.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) q.toggleFullscreen = true;
  q.events.push_back(event);
}

std::unique_ptr<pl::audio::Backend> openAudio() {
  std::string error;
  if (auto device = pl::audio::OpenAlBackend::openDevice(error)) return device;
  pl::log::warn(error, "; the game runs silent");
  return nullptr;
}

pl::render::Image windowIcon(const Options& opt) {
  pl::render::Image icon;
  std::vector<uint8_t> bytes;
  std::string error;
  const std::string path = opt.assets + "/textures/icon.png";
  if (!pl::render::readFile(path, bytes) || !pl::render::decodeImage(bytes, icon, &error)) {
    // `error` is empty when reading failed, because decodeImage was then not called.
    pl::log::warn("window: no icon (", path, " cannot be read", error.empty() ? "" : ": " + error, ")");
    return {};
  }
  return icon;
}

}  // namespace pinlight
