// Windowed run: SDL window with the GL renderer, live input, OpenAL sound
// (null with a log line when there is no device), real-time frames with vsync.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/runs.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/engine/log.h"
#include "platform/input/input_service.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"

namespace pinlight {

namespace {

// Events polled by the window, waiting for the input's next frame.
struct EventQueue {
  std::vector<SDL_Event> events;
  bool toggleFullscreen = false;
  static void listen(const void* e, void* self) {
    const auto& event = *static_cast<const SDL_Event*>(e);
    auto& q = *static_cast<EventQueue*>(self);
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) q.toggleFullscreen = true;
    q.events.push_back(event);
  }
};

// The sound device, or null (the service then plays silently) with a log line.
std::unique_ptr<pl::audio::Backend> openAudio() {
  std::string error;
  if (auto device = pl::audio::OpenAlBackend::openDevice(error)) return device;
  pl::log::warn(error, "; running silent");
  return nullptr;
}

}  // namespace

int runWindow(const Options& opt) {
  pl::render::WindowOptions wo;
  wo.width = opt.width;
  wo.height = opt.height;
  wo.fullscreen = opt.fullscreen;
  std::string error;
  auto window = pl::render::Window::open(wo, &error);
  if (!window) {
    pl::log::error("window: ", error, "; run with --headless, or --screenshot for an offscreen image");
    return 1;
  }
  auto backend = pl::render::createGlBackend(*window, window->drawableWidth(), window->drawableHeight());
  if (!backend) return 1;

  pl::engine::Engine engine(engineConfig(opt, false));
  auto& render =
      engine.emplaceService<pl::render::RenderService>(std::make_unique<pl::render::Renderer>(std::move(backend)));
  engine.emplaceService<pl::audio::AudioService>(openAudio());
  auto& inputService = pl::input::inputServiceOf(engine);
  inputService.loadInputMap(engine);

  EventQueue queue;
  window->setEventListener(&EventQueue::listen, &queue);
  pl::input::sdl::SdlInput sdlInput(inputService.input(), static_cast<SDL_Window*>(window->nativeWindow()));
  bool started = false;
  inputService.addSource([&](pl::input::Input&) {
    if (!started) {
      sdlInput.start();
      started = true;
    }
    for (const SDL_Event& e : queue.events) sdlInput.handle(e);
    queue.events.clear();
  });
  followFrameSize(engine);
  if (!startScene(engine, opt)) return 1;

  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  while (!engine.quitRequested() && window->pollEvents()) {
    // --seconds in a window: a timed run (smoke tests, measurements).
    if (opt.secondsGiven && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= opt.seconds)
      break;
    if (queue.toggleFullscreen) {
      window->toggleFullscreen();
      queue.toggleFullscreen = false;
    }
    if (window->takeResized()) render.renderer().resize(window->drawableWidth(), window->drawableHeight());
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.runFrame(dt);
    window->swapBuffers();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  pl::log::info("window: ", engine.totalFrames(), " frames in ", seconds, " s (",
                seconds > 0 ? static_cast<double>(engine.totalFrames()) / seconds : 0.0, " fps)");
  return window->failure().empty() ? 0 : 1;
}

}  // namespace pinlight
