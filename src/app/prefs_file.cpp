// Which preferences file a run uses. Only a window run (a player) reads and
// writes the user's file by default; headless runs, screenshots, tests and
// benchmarks keep theirs in memory unless --prefs names a file.
#include <memory>

#include "app/runs.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs_service.h"

namespace pinlight {

void attachPrefs(pl::engine::Engine& engine, const Options& opt, bool userFile) {
  std::string path = opt.prefs;
  if (path.empty() && userFile) {
    path = pl::prefs::defaultPath();
    if (path.empty())
      pl::log::warn("prefs: neither XDG_DATA_HOME nor HOME is set, so there is no place for the preferences; "
                    "best scores and settings last for this run only (--prefs FILE keeps them)");
  }
  auto store = path.empty() ? std::make_unique<pl::prefs::Store>() : std::make_unique<pl::prefs::Store>(path);
  if (!path.empty() && userFile) pl::log::info("prefs: ", path);
  engine.emplaceService<pl::prefs::PrefsService>(std::move(store));
}

}  // namespace pinlight
