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
#include "app/replay_library.h"
#include "app/replay_recorder.h"
#include "app/resume.h"
#include "app/resume_offer.h"
#include "app/runs.h"
#include "app/session_controls.h"
#include "app/window_setup.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/input_service.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/quality_governor.h"
#include "platform/render/render_list.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"

namespace pinlight {

namespace {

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

// Between frames: the game left running is continued (played again from its
// recording with no picture or sound), or the table starts over for a new
// game and the left one is kept with the finished games.
void takeResumeAnswer(pl::engine::Engine& engine, ResumeOffer::Answer& answer, ReplayLibrary& library,
                      ReplayRecorder* recorder, const std::vector<std::size_t>& liveSources) {
  std::string error;
  if (answer.resume) {
    const RebuildResult r = rebuildGame(engine, answer.replay, recorder, liveSources, answer.path);
    if (r.ok) {
      pl::log::info("resume: ", r.message);
      return;
    }
    pl::log::error("resume: the game cannot be continued: ", r.message, "; it is kept with the finished games");
  }
  if (!library.keep(answer.replay, error)) pl::log::error("replay: could not keep the left game: ", error);
  library.dropResume(answer.table);
  const Replay& left = answer.replay;
  auto loaded = left.sceneFile.empty() ? pl::engine::loadSceneByName(engine, left.scene)
                                       : pl::engine::loadSceneFromFile(engine, left.sceneFile);
  if (loaded.ok()) engine.setScene(std::move(loaded.scene));
  else pl::log::error("resume: ", answer.table, " could not be loaded again for a new game");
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
  std::vector<std::size_t> liveSources;
  liveSources.push_back(inputService.addSource([&](pl::input::Input&) {
    if (!started) {
      sdlInput.start();
      started = true;
    }
    for (const SDL_Event& e : queue.events) sdlInput.handle(e);
    queue.events.clear();
  }));
  Autoplayer player(engine, opt.seed, opt.skill);
  if (opt.autoplay) liveSources.push_back(player.attach());
  liveSources.push_back(followFrameSize(engine));
  engine.emplaceService<SessionControls>(engine);
  // Every game is recorded: kept beside the preferences file (the last
  // ReplayLibrary::kReplaysKept of them), or written to --record's file.
  ReplayRecorder* recorder = nullptr;
  std::unique_ptr<ReplayLibrary> library;
  const std::string prefsPath = pl::prefs::storeOf(engine).path();
  if (!opt.record.empty() || !prefsPath.empty()) {
    ReplayRecorder::Settings rs;
    rs.seed = opt.seed;
    rs.sessionControls = true;
    rs.inputMap = true;
    rs.sceneFile = opt.sceneFile;
    std::unique_ptr<RecordingSink> sink;
    if (!opt.record.empty()) {
      sink = fileSink(opt.record);
    } else {
      library = std::make_unique<ReplayLibrary>(prefsPath);
      sink = library->sink();
    }
    recorder = &engine.emplaceService<ReplayRecorder>(engine, rs, std::move(sink));
  }
  // A game left running on the table that starts is offered to be continued.
  ResumeOffer* offer = library ? &engine.emplaceService<ResumeOffer>(*library, opt.sceneFile) : nullptr;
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
    if (std::optional<ResumeOffer::Answer> answer = offer ? offer->take() : std::nullopt) {
      takeResumeAnswer(engine, *answer, *library, recorder, liveSources);
      last = std::chrono::steady_clock::now();  // the time it took is no frame of the game
    }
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
  // A game still running is kept to be resumed.
  if (recorder) recorder->finish();
  // Whatever the last frame could not write is tried once more.
  pl::prefs::storeOf(engine).flush();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  pl::log::info("window: ", timeUp ? "closed after --seconds; " : "", engine.totalFrames(), " frames in ", seconds,
                " s (", seconds > 0 ? static_cast<double>(engine.totalFrames()) / seconds : 0.0, " fps)");
  if (opt.autoplay) std::printf("%s", player.summary().c_str());
  return window->failure().empty() ? 0 : 1;
}

}  // namespace pinlight
