/*
 * Prepares an engine for a playback and loads the recorded scene into it. setUpReplay() adds the
 * services with their recorded settings and finally the player. startReplay() then checks and
 * loads the scene and sets it, which is the moment the player begins. The order matters: the
 * services and the player have to be in the engine before the scene starts.
 */
#include "app/replay_setup.h"

#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/session_controls.h"
#include "platform/audio/audio_service.h"
#include "platform/input/input_service.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/render_service.h"
#include "platform/services/services.h"

namespace pinlight {

pl::engine::EngineConfig replayEngineConfig(const Options& opt) {
  pl::engine::EngineConfig config;
  config.assetsRoot = opt.assets;
  return config;
}

std::unique_ptr<pl::prefs::Store> storeWith(const pl::prefs::Values& values) {
  auto store = std::make_unique<pl::prefs::Store>();
  for (const auto& [key, value] : values) {
    // The value's stored type picks the setter, so an int stays an int and a float a float;
    // whatever is left must be a string.
    if (const int* i = std::get_if<int>(&value)) store->setInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) store->setFloat(key, *f);
    else store->setString(key, std::get<std::string>(value));
  }
  return store;
}

ReplayPlayer* setUpReplay(pl::engine::Engine& engine, const Replay& replay, bool nullRenderer, std::string& error) {
  if (nullRenderer) {
    // A recording without a screen size gets 1280 by 720.
    auto& render = engine.emplaceService<pl::render::RenderService>(std::make_unique<pl::render::Renderer>(
        pl::render::createNullBackend(replay.screenWidth > 0 ? replay.screenWidth : 1280,
                                      replay.screenHeight > 0 ? replay.screenHeight : 720)));
    render.setDrawing(false);
  }
  if (!engine.service<pl::audio::AudioService>()) engine.emplaceService<pl::audio::AudioService>();
  engine.emplaceService<pl::prefs::PrefsService>(storeWith(replay.prefs));
  auto& input = pl::input::inputServiceOf(engine);
  // Tried only when the recording used a map. On failure the services added so far stay in the
  // engine, but there is no player.
  if (replay.inputMap && !input.loadInputMap(engine)) {
    error = "the recording read the input map assets/input.json, which does not load now";
    return nullptr;
  }
  if (replay.services) {
    // As the run had them; the high-score boards stay in memory, so a playback writes no file.
    pl::services::ServicesConfig config;
    // Settings are read from the assets first; the recorded provider, seconds and language then
    // replace theirs.
    config.settings = pl::services::readServiceSettings(engine.assets());
    config.settings.advertProvider = replay.advertProvider;
    config.settings.advertSeconds = replay.advertSeconds;
    config.settings.language = replay.language.empty() ? "en" : replay.language;
    config.alertAnswers = replay.alertAnswers;
    engine.emplaceService<pl::services::Services>(engine, std::move(config));
  }
  if (replay.sessionControls) engine.emplaceService<SessionControls>(engine).setReplaying(true);
  auto& player = engine.emplaceService<ReplayPlayer>(engine, replay);
  // Screen sizes recorded during the game are passed on to the null renderer, so it follows the
  // changes the window went through.
  if (nullRenderer)
    player.onScreenSize([&engine](int w, int h) {
      if (auto* r = pl::render::rendererOf(engine)) r->resize(w, h);
    });
  return &player;
}

std::unique_ptr<pl::engine::Scene> loadReplayScene(pl::engine::Engine& engine, const Replay& replay,
                                                   const std::string& path, std::string& error) {
  // Computed from the files as they are now, for comparison with the hash in the recording. An
  // empty result means the scene file could not be read, and `error` already says why.
  const std::string hash = sceneContentHash(engine.config().assetsRoot.string(), replay.scene, replay.sceneFile,
                                            replay.inputMap, error);
  if (hash.empty()) return nullptr;
  // An empty refusal means the recording is accepted; this also clears `error` for the loader's
  // faults below, which are joined one per line.
  error = replayRefusal(replay, path, hash);
  if (!error.empty()) return nullptr;
  auto loaded = replay.sceneFile.empty() ? pl::engine::loadSceneByName(engine, replay.scene)
                                         : pl::engine::loadSceneFromFile(engine, replay.sceneFile);
  if (!loaded.ok()) {
    for (const auto& f : loaded.faults) error += (error.empty() ? "" : "\n") + f.text();
    return nullptr;
  }
  return std::move(loaded.scene);
}

bool startReplay(pl::engine::Engine& engine, const Replay& replay, const std::string& path, std::string& error) {
  auto scene = loadReplayScene(engine, replay, path, error);
  if (!scene) return false;
  engine.setScene(std::move(scene));
  return true;
}

}  // namespace pinlight
