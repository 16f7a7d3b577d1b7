/*
 * At creation compares a stored score with Score and, once it is reached, writes "Unlocked" under
 * the lock key that MainMenu reads.
 */
#include "frontend/TableUnlockRule.h"

#include "frontend/MainMenu.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs_service.h"

bool TableUnlockRule::met() const {
  const pl::prefs::Store& store = pl::prefs::storeOf(engine());
  // A score never stored does not meet the rule, even when Score is 0.
  return !ScoreKey.empty() && store.hasKey(ScoreKey) && store.getInt(ScoreKey) >= Score;
}

void TableUnlockRule::onCreate() {
  if (SceneName.empty()) {
    pl::log::warn("TableUnlockRule on '", object().path(), "': SceneName is empty; name the table it unlocks");
    return;
  }
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  const std::string key = MainMenu::lockKey(SceneName);
  // An unlocked table is left alone, so the message is not repeated.
  if (store.getString(key) != "Unlocked" && met()) {
    store.setString(key, "Unlocked");
    pl::log::info("table ", SceneName, " unlocked: ", ScoreKey, " reached ", Score);
  }
}

PL_REGISTER_COMPONENT(TableUnlockRule) {
  PL_FIELD(SceneName);
  PL_FIELD(ScoreKey);
  PL_FIELD(Score);
}
