// The services of a run and the replayed input script.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/runs.h"
#include "platform/input/input_service.h"
#include "platform/input/script.h"
#include "platform/prefs/prefs_service.h"
#include "platform/services/sdl/sdl_url_opener.h"
#include "platform/services/services.h"

namespace pinlight {

void attachServices(pl::engine::Engine& engine, const Options& opt, bool window) {
  pl::services::ServicesConfig config;
  config.settings = pl::services::readServiceSettings(engine.assets());
  if (!opt.adverts.empty()) config.settings.advertProvider = opt.adverts;
  else if (!window) config.settings.advertProvider = "none";  // a headless run measures the game
  // The board file sits beside the preferences file and, like it, only where a file is used.
  config.leaderboardPath = pl::services::leaderboardPathBeside(pl::prefs::storeOf(engine).path());
  if (window) config.urlOpener = std::make_unique<pl::services::sdl::SdlUrlOpener>();
  config.alertAnswers = opt.answers;
  engine.emplaceService<pl::services::Services>(engine, std::move(config));
}

bool attachInputScript(pl::engine::Engine& engine, const Options& opt, std::size_t* source) {
  if (opt.inputScript.empty()) return true;
  std::ifstream in(opt.inputScript, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pinlight: --input-script %s: cannot be read\n", opt.inputScript.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = pl::input::InputScript::parse(text.str(), opt.inputScript, error);
  if (!script) {
    std::fprintf(stderr, "pinlight: %s\n", error.c_str());
    return false;
  }
  // The script and its player live as long as the input source that feeds them.
  // Keys reach the game and the menus as they do in a window.
  pl::input::inputServiceOf(engine).loadInputMap(engine);
  auto owned = std::make_shared<pl::input::InputScript>(std::move(*script));
  auto player = std::make_shared<pl::input::ScriptPlayer>(*owned);
  const std::size_t added = pl::input::inputServiceOf(engine).addSource([owned, player](pl::input::Input& input) { player->feed(input); });
  if (source) *source = added;
  return true;
}

}  // namespace pinlight
