#pragma once
// What the window runs share: the SDL events a frame waits for, the sound
// device and the window's icon.

#include <SDL.h>

#include <memory>
#include <vector>

#include "app/options.h"
#include "platform/audio/audio_service.h"
#include "platform/render/image.h"

namespace pinlight {

/// Events polled by the window, waiting for the next frame; F11 is noted for the window itself.
struct EventQueue {
  std::vector<SDL_Event> events;
  bool toggleFullscreen = false;
  /// A Window event listener; `self` is the queue.
  static void listen(const void* event, void* self);
};

/// The sound device, or null (the service then plays silently) with a log line.
std::unique_ptr<pl::audio::Backend> openAudio();
/// The generated icon (tools/textures); empty, with a log line, when it is missing.
pl::render::Image windowIcon(const Options& opt);

}  // namespace pinlight
