/*
 * Looks up the engine's preferences service, adding one with an in-memory store if absent.
 */
#include "platform/prefs/prefs_service.h"

namespace pl::prefs {

Store& storeOf(engine::Engine& engine) {
  if (auto* s = engine.service<PrefsService>()) return s->store();
  return engine.emplaceService<PrefsService>(std::make_unique<Store>()).store();
}

}  // namespace pl::prefs
