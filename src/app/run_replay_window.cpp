// --replay in a window: a recorded game played back for a person to watch.
// The window's keys steer the playback and never reach the game, which gets
// only the recorded input: space pauses, - and + halve and double the speed
// (x0.25 to x8), 1 to 9 jump to that ball of the game, 0 to its start, the
// right arrow steps one frame while paused, Escape closes. A bar along the
// bottom shows how far the playback is, where each ball began, the speed and
// the pause.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/replay_player.h"
#include "app/replay_setup.h"
#include "app/runs.h"
#include "app/window_setup.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/log.h"
#include "platform/render/render_list.h"
#include "platform/render/render_passes.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"

namespace pinlight {

namespace {

constexpr double kSpeeds[] = {0.25, 0.5, 1, 2, 4, 8};
constexpr int kNormalSpeed = 2;

// What the bar shows; set while a window playback runs, null otherwise.
struct BarState {
  double progress = 0;             // 0..1 of the watched part
  std::vector<double> ballMarks;   // 0..1, where each ball began
  int speed = kNormalSpeed;        // index into kSpeeds
  bool paused = false;
};
const BarState* gBar = nullptr;

void drawBar(const pl::render::PassContext& ctx, pl::render::RenderList& list) {
  if (!gBar) return;
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  const float barH = std::max(6.0f, std::round(h * 0.012f)), margin = std::round(barH * 1.5f);
  const float x = margin + barH * 8, y = margin, barW = std::max(10.0f, w - x - margin);
  auto quad = [&](float qx, float qy, float qw, float qh, pl::Color c) {
    list.overlay.push_back({{}, {qx, qy, qw, qh}, {0, 0, 1, 1}, c});
  };
  quad(margin - 4, y - 4, w - 2 * margin + 8, barH + 8, {0, 0, 0, 0.55f});
  quad(x, y, barW, barH, {0.2f, 0.2f, 0.22f, 1});
  quad(x, y, std::round(barW * static_cast<float>(std::clamp(gBar->progress, 0.0, 1.0))), barH, {1.0f, 0.62f, 0.15f, 1});
  for (double m : gBar->ballMarks)
    quad(x + std::round(barW * static_cast<float>(m)) - 1, y - 3, 2, barH + 6, {1, 1, 1, 0.9f});
  // The pause: two bars; playing: one block per speed step, the normal speed filled brighter.
  if (gBar->paused) {
    quad(margin, y - 2, barH * 0.8f, barH + 4, {1, 1, 1, 1});
    quad(margin + barH * 1.6f, y - 2, barH * 0.8f, barH + 4, {1, 1, 1, 1});
  } else {
    for (int i = 0; i <= gBar->speed; ++i)
      quad(margin + static_cast<float>(i) * barH * 1.1f, y, barH * 0.8f, barH,
           i == kNormalSpeed ? pl::Color{1, 1, 1, 1} : pl::Color{0.7f, 0.85f, 1, 1});
  }
}
PL_REGISTER_RENDER_PASS(replay_bar, 900, &drawBar);

// One playback of the recording: its own engine, so that a jump back starts
// over from the recording's first frame with nothing left of the last pass.
struct Playback {
  std::unique_ptr<pl::engine::Engine> engine;
  ReplayPlayer* player = nullptr;
};

}  // namespace

int runReplayWindow(const Options& opt) {
  std::string error;
  const std::optional<Replay> replay = readReplayFile(opt.replay, error);
  if (!replay) {
    std::fprintf(stderr, "pinlight: %s\n", error.c_str());
    return 1;
  }
  pl::render::WindowOptions wo;
  // The window as the recording's was, so the interface lays out as it did.
  wo.width = replay->screenWidth > 0 ? replay->screenWidth : opt.width;
  wo.height = replay->screenHeight > 0 ? replay->screenHeight : opt.height;
  wo.fullscreen = opt.fullscreen;
  wo.icon = windowIcon(opt);
  auto window = pl::render::Window::open(wo, &error);
  if (!window) {
    pl::log::error("window: ", error, ". Without a display, --headless --replay FILE checks the recording instead");
    return 1;
  }
  auto* sdlWindow = static_cast<SDL_Window*>(window->nativeWindow());
  EventQueue queue;
  window->setEventListener(&EventQueue::listen, &queue);

  // Where the watched game starts and where its balls begin.
  const std::size_t first = std::min<std::size_t>(replay->playFrom, replay->frames.size());
  const std::size_t total = replay->frames.size();
  std::vector<std::size_t> balls;
  for (const ReplayBall& b : replay->balls)
    if (b.frame >= first && (balls.empty() || b.frame > balls.back())) balls.push_back(b.frame);
  BarState bar;
  const double span = static_cast<double>(std::max<std::size_t>(1, total - first));
  for (std::size_t f : balls) bar.ballMarks.push_back(static_cast<double>(f - first) / span);

  Playback pb;
  // A fresh engine playing up to `frame` with no picture and no sound.
  auto startAt = [&](std::size_t frame) -> bool {
    pb = Playback{};
    pb.engine = std::make_unique<pl::engine::Engine>(replayEngineConfig(opt));
    pl::engine::Engine& engine = *pb.engine;
    auto backend = pl::render::createGlBackend(*window, window->drawableWidth(), window->drawableHeight());
    if (!backend) {
      error = "the GL renderer could not be made";
      return false;
    }
    engine.emplaceService<pl::render::RenderService>(std::make_unique<pl::render::Renderer>(std::move(backend)));
    engine.emplaceService<pl::audio::AudioService>(openAudio());
    pb.player = setUpReplay(engine, *replay, false, error);
    if (!pb.player || !startReplay(engine, *replay, opt.replay, error)) return false;
    auto& render = *engine.service<pl::render::RenderService>();
    auto& audio = pl::audio::audioOf(engine);
    const float volume = audio.listenerVolume();
    render.setDrawing(false);
    audio.setListenerVolume(0);
    pb.player->runTo(frame);
    audio.setListenerVolume(volume);
    render.setDrawing(true);
    return true;
  };
  auto jumpTo = [&](std::size_t frame) -> bool {
    if (frame >= pb.player->frame()) {
      auto& engine = *pb.engine;
      auto& render = *engine.service<pl::render::RenderService>();
      render.setDrawing(false);
      pb.player->runTo(frame);
      render.setDrawing(true);
      return true;
    }
    return startAt(frame);
  };
  if (!startAt(first)) {
    std::fprintf(stderr, "pinlight: %s\n", error.c_str());
    return 1;
  }
  gBar = &bar;
  pl::log::info("replay: ", replay->tableName(), ", ", (total - first), " frames (",
                replay->secondsAt(total) - replay->secondsAt(first), " s), ", balls.size(),
                " balls; space pauses, - and + change the speed, 1-9 jump to a ball, 0 to the start, Escape closes");

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  double budget = 0;  // recorded seconds due to be played
  bool quit = false, stepOne = false, reportedDivergence = false, reportedEnd = false;
  std::string title;
  while (!quit && window->pollEvents()) {
    if (queue.toggleFullscreen) {
      window->toggleFullscreen();
      queue.toggleFullscreen = false;
    }
    for (const SDL_Event& e : queue.events) {
      if (e.type != SDL_KEYDOWN) continue;
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_ESCAPE) quit = true;
      else if (k == SDLK_SPACE) bar.paused = !bar.paused;
      else if ((k == SDLK_MINUS || k == SDLK_KP_MINUS) && bar.speed > 0) --bar.speed;
      else if ((k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS) && bar.speed + 1 < static_cast<int>(std::size(kSpeeds))) ++bar.speed;
      else if (k == SDLK_RIGHT && bar.paused) stepOne = true;
      else if (k == SDLK_0 || (k >= SDLK_1 && k <= SDLK_9)) {
        const std::size_t n = static_cast<std::size_t>(k - SDLK_0);
        const std::size_t target = n == 0 ? first : (n <= balls.size() ? balls[n - 1] : total);
        if (!jumpTo(target)) {
          pl::log::error("replay: ", error);
          return 1;
        }
        budget = 0;
      }
    }
    queue.events.clear();
    pl::engine::Engine& engine = *pb.engine;
    auto& render = *engine.service<pl::render::RenderService>();
    if (window->takeResized()) render.renderer().resize(window->drawableWidth(), window->drawableHeight());
    const auto now = Clock::now();
    const double dt = std::min(0.25, std::chrono::duration<double>(now - last).count());
    last = now;

    // The recorded frames due by now at this speed; only the last one is drawn.
    std::size_t due = 0;
    if (!bar.paused) {
      budget += dt * kSpeeds[bar.speed];
      for (std::size_t f = pb.player->frame(); f + due < total && budget >= replay->frames[f + due]; ++due)
        budget -= replay->frames[f + due];
    } else {
      budget = 0;
      if (stepOne && !pb.player->atEnd()) due = 1;
    }
    stepOne = false;
    if (pb.player->atEnd()) budget = 0;
    for (std::size_t i = 0; i < due; ++i) {
      render.setDrawing(i + 1 == due);
      pb.player->step();
    }
    render.setDrawing(true);
    bar.progress = static_cast<double>(pb.player->frame() - std::min(pb.player->frame(), first)) / span;
    // Paused, slow or at the end: the same frame drawn again with the bar as it is now.
    if (due == 0 && engine.scene()) render.render(engine, *engine.scene());
    window->swapBuffers();

    if (pb.player->divergence() && !reportedDivergence) {
      reportedDivergence = true;
      pl::log::warn("replay: the game went another way ", pb.player->divergence()->describe());
    }
    if (pb.player->atEnd() && !reportedEnd) {
      reportedEnd = true;
      pl::log::info("replay: the end of the recording, ", pb.player->state().describe());
    }
    std::size_t ball = 0;
    while (ball < balls.size() && balls[ball] <= pb.player->frame()) ++ball;
    char text[160];
    std::snprintf(text, sizeof text, "Pinlight replay - %s - ball %zu of %zu - x%g%s%s", replay->tableName().c_str(),
                  ball, balls.size(), kSpeeds[bar.speed], bar.paused ? " - paused" : "",
                  pb.player->atEnd() ? " - the end" : "");
    if (title != text) {
      title = text;
      SDL_SetWindowTitle(sdlWindow, text);
    }
    if (opt.seconds && std::chrono::duration<double>(now - start).count() >= *opt.seconds) break;
  }
  gBar = nullptr;
  pl::log::info("replay: closed at frame ", pb.player->frame(), " of ", total, ", ", pb.player->state().describe());
  pb = Playback{};
  return window->failure().empty() ? 0 : 1;
}

}  // namespace pinlight
