/*
 * Plays one scene text in a fresh engine for a given time and ends the process if a ball's
 * position stops being finite. Each call builds its own engine, so no scene state passes from one
 * input to the next.
 */
#include "game_harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/autoplay.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_checks.h"
#include "platform/engine/scene_loader.h"
#include "platform/render/render_service.h"

#ifndef PL_ASSETS_DIR
#error "PL_ASSETS_DIR names the assets folder"
#endif

namespace pl::fuzz {

void playScene(std::string_view text, double seconds) {
  // Scene data is meant to be wrong here: its log lines would flood the run.
  log::setLevel(log::Level::Error);
  // The empty sink drops the messages that still pass the level set above.
  log::setSink([](log::Level, std::string_view, void*) {}, nullptr);
  engine::EngineConfig config;
  config.assetsRoot = PL_ASSETS_DIR;
  config.fixedFrameTime = 1.0f / 60.0f;
  // With this seed, the player's seed and the frame time all fixed, an input plays the same way
  // when it is repeated.
  config.seed = 7;
  engine::Engine engine(config);
  engine.emplaceService<audio::AudioService>();
  engine.emplaceService<render::RenderService>(std::make_unique<render::Renderer>(render::createNullBackend(320, 240)));
  auto r = engine::loadSceneFromText(engine, text, "fuzz.json", "Fuzz");
  // A refused scene is a normal result, not a finding.
  if (!r.ok()) return;
  (void)engine::SceneChecks::global().run(*r.scene);
  // The checks come first because the move leaves r.scene empty.
  engine.setScene(std::move(r.scene));
  pinlight::Autoplayer player(engine, 7);
  player.attach();
  engine.runFor(seconds);
  if (player.stats().nanBalls > 0) {
    std::fprintf(stderr, "fuzz: a ball's position became NaN or infinite (%s)\n", player.stats().firstNan.c_str());
    std::abort();
  }
}

}  // namespace pl::fuzz
