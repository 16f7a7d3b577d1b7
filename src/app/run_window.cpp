// Windowed run: SDL window with the GL renderer, live input with controllers,
// OpenAL sound (null with one log line when there is no device), real-time
// frames with vsync, the user's preferences, and the program's own Escape
// and Start handling.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/autoplay.h"
#include "app/runs.h"
#include "app/session_controls.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/engine/log.h"
#include "platform/input/input_service.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/quality_governor.h"
#include "platform/render/render_list.h"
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
  pl::log::warn(error, "; the game runs silent");
  return nullptr;
}

// The generated icon (tools/textures); the window opens without one when it is missing.
pl::render::Image windowIcon(const Options& opt) {
  pl::render::Image icon;
  std::vector<uint8_t> bytes;
  std::string error;
  const std::string path = opt.assets + "/textures/icon.png";
  if (!pl::render::readFile(path, bytes) || !pl::render::decodeImage(bytes, icon, &error)) {
    pl::log::warn("window: no icon (", path, " cannot be read", error.empty() ? "" : ": " + error, ")");
    return {};
  }
  return icon;
}

// A frame with a loading bar across the middle of the window, on screen at
// once; returns when it was shown.
std::chrono::steady_clock::time_point showLoading(pl::render::Renderer& renderer, pl::render::Window& window) {
  pl::render::RenderList list;
  const float w = static_cast<float>(renderer.width()), h = static_cast<float>(renderer.height());
  const float barW = std::round(w * 0.3f), barH = std::max(4.0f, std::round(h * 0.008f));
  const float x = std::round((w - barW) * 0.5f), y = std::round((h - barH) * 0.5f);
  list.overlay.push_back({{}, {x - 2, y - 2, barW + 4, barH + 4}, {0, 0, 1, 1}, {0.35f, 0.3f, 0.25f, 1}});
  list.overlay.push_back({{}, {x, y, barW, barH}, {0, 0, 1, 1}, {0.05f, 0.05f, 0.06f, 1}});
  list.overlay.push_back({{}, {x, y, std::round(barW * 0.6f), barH}, {0, 0, 1, 1}, {1.0f, 0.62f, 0.15f, 1}});
  renderer.render(list);
  window.swapBuffers();
  return std::chrono::steady_clock::now();
}

}  // namespace

int runWindow(const Options& opt) {
  // Where the time to the first picture goes (logged once it is on screen).
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::time_point a, Clock::time_point b) {
    return static_cast<int>(std::chrono::duration<double, std::milli>(b - a).count() + 0.5);
  };
  const Clock::time_point launched = processStart(), entered = Clock::now();
  pl::render::WindowOptions wo;
  wo.width = opt.width;
  wo.height = opt.height;
  wo.fullscreen = opt.fullscreen;
  wo.icon = windowIcon(opt);
  std::string error;
  auto window = pl::render::Window::open(wo, &error);
  if (!window) {
    pl::log::error("window: ", error,
                   ". Without a display, --headless plays the table with no window (and prints a summary), "
                   "and --screenshot FILE draws it into a PNG");
    return 1;
  }
  const Clock::time_point windowOpen = Clock::now();
  auto backend = pl::render::createGlBackend(*window, window->drawableWidth(), window->drawableHeight());
  if (!backend) return 1;
  const Clock::time_point glReady = Clock::now();

  pl::engine::Engine engine(engineConfig(opt, false));
  auto& render =
      engine.emplaceService<pl::render::RenderService>(std::make_unique<pl::render::Renderer>(std::move(backend)));
  engine.emplaceService<pl::audio::AudioService>(openAudio());
  attachPrefs(engine, opt, true);
  attachServices(engine, opt, true);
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
  Autoplayer player(engine, opt.seed);
  if (opt.autoplay) player.attach();
  followFrameSize(engine);
  engine.emplaceService<SessionControls>(engine);
  // Loading a table takes a few tenths of a second: a loading bar is on
  // screen meanwhile.
  const Clock::time_point loadingShown = showLoading(render.renderer(), *window);
  if (!startScene(engine, opt)) return 1;
  const Clock::time_point sceneReady = Clock::now();
  bool firstPicture = true;

  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  // The frame run below simulates the time since the previous one began, in
  // which the events just polled happened: they are placed in it by their
  // SDL timestamps, so a key reaches the physics step where it went down.
  Uint32 frameStartTicks = SDL_GetTicks();
  // The rate to keep is the display's (vsync holds frames to it), at most 60.
  const int refresh = window->refreshRate();
  pl::render::QualityGovernor governor({refresh >= 30 && refresh < 60 ? static_cast<double>(refresh) : 60.0});
  bool timeUp = false;
  while (!engine.quitRequested() && window->pollEvents()) {
    if (queue.toggleFullscreen) {
      window->toggleFullscreen();
      queue.toggleFullscreen = false;
    }
    if (window->takeResized()) render.renderer().resize(window->drawableWidth(), window->drawableHeight());
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    sdlInput.setFrameStart(frameStartTicks);
    frameStartTicks = SDL_GetTicks();
    engine.runFrame(dt);
    window->swapBuffers();
    if (firstPicture) {
      firstPicture = false;
      const Clock::time_point shown = Clock::now();
      pl::log::info("window: loading bar ", ms(launched, loadingShown), " ms, the table's first picture ",
                    ms(launched, shown), " ms after start (program ", ms(launched, entered), ", window ",
                    ms(entered, windowOpen), ", GL ", ms(windowOpen, glReady), ", loading bar ",
                    ms(glReady, loadingShown), ", scene ", ms(loadingShown, sceneReady), ", first frame ",
                    ms(sceneReady, shown), ")");
    }
    // A GL too slow for the full picture draws the scene smaller instead of
    // letting the game fall behind (below 30 fps it would slow down).
    const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
    if (governor.frameDone(frameSeconds)) {
      const pl::render::FrameQuality& q = governor.quality();
      render.renderer().setFrameQuality(q);
      pl::log::info("render: ", static_cast<int>(governor.measuredFps()), " fps; the scene is drawn at ",
                    static_cast<int>(q.scale * 100 + 0.5f), " % of the window's size",
                    q.scale < 1 ? (q.sharpen ? ", sharpened" : ", scaled up plainly") : "",
                    q.maxLights > 0 ? ", with fewer lights" : "", q.bloom ? "" : ", no glow",
                    q.shadows ? "" : ", no shadows");
    }
    if (opt.seconds && std::chrono::duration<double>(now - start).count() >= *opt.seconds) {
      timeUp = true;
      break;
    }
  }
  // Whatever the last frame could not write is tried once more.
  pl::prefs::storeOf(engine).flush();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  pl::log::info("window: ", timeUp ? "closed after --seconds; " : "", engine.totalFrames(), " frames in ", seconds,
                " s (", seconds > 0 ? static_cast<double>(engine.totalFrames()) / seconds : 0.0, " fps)");
  if (opt.autoplay) std::printf("%s", player.summary().c_str());
  return window->failure().empty() ? 0 : 1;
}

}  // namespace pinlight
