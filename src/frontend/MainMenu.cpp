/*
 * Prepares the table menu at creation and holds the catalogue's scene check. onCreate first
 * settles the current table from the preferences, seeding the default high scores on a first run,
 * then stores the initial unlocks, and last fills the lock overlay, name, backdrop and thumbnails.
 * SceneName sets the table count; the display lists are read through tableEntry, so a missing
 * entry leaves its picture or text unchanged.
 */
#include "frontend/MainMenu.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_checks.h"
#include "platform/prefs/prefs_service.h"

namespace pl::game {

// A comma ends a field in the seeded list, so one inside a name would shift every field after it.
// "A,B<C" becomes "ABC".
std::string cleanScoreName(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c != ',' && c != '<') out += c;
  return out;
}

}  // namespace pl::game

bool MainMenu::tableUnlocked(int index) const {
  const std::string* scene = pl::game::tableEntry(SceneName, index);
  return scene && pl::prefs::storeOf(engine()).getString(lockKey(*scene)) == "Unlocked";
}

void MainMenu::showThumbnail(pl::ui::Image* image, int k) const {
  // The count must be tested before wrapIndex, which divides by it. With 3 tables, k = -1 gives
  // ((-1 % 3) + 3) % 3 = 2, so the last table precedes the first.
  if (!image || tableCount() == 0) return;
  if (const Sprite* s = pl::game::tableEntry(TableSpriteList, pl::game::wrapIndex(k, tableCount())))
    image->setTexture(*s);
}

void MainMenu::onCreate() {
  pl::prefs::Store& store = pl::prefs::storeOf(engine());
  const int n = tableCount();
  int current = 0;
  // The key doubles as the first-run mark: once it exists the defaults are not seeded again, so
  // stored lists survive, and later changes to LeadName do not reach a player who has the key.
  if (!store.hasKey("LastTableLoaded")) {
    store.setInt("LastTableLoaded", 0);
    pl::log::info("Start for the first Time");
    // Each entry is four comma-terminated fields: name, score, an empty field, score.
    for (std::size_t i = 0; i < LeadName.size() && i < SceneName.size(); ++i) {
      const _LeadName& lead = LeadName[i];
      std::string list;
      for (std::size_t j = 0; j < std::min(lead.Names.size(), lead.Score.size()); ++j) {
        const std::string score = std::to_string(lead.Score[j]);
        // The name "AB" with score 500 adds "AB,500,,500,"; the next pair follows directly, with
        // no other separator.
        list += pl::game::cleanScoreName(lead.Names[j]) + "," + score + ",," + score + ",";
      }
      store.setString(leadKey(SceneName[i]), list);
    }
  } else {
    current = store.getInt("LastTableLoaded");
    // Valid indices are 0 to n - 1. An empty catalogue ends up here too, since 0 >= 0.
    if (current < 0 || current >= n) {
      // A table removed since, or a value edited by hand: start on the first table.
      pl::log::warn("MainMenu on '", object().path(), "': the stored table ", current, " is not one of the ", n,
                    " tables; showing table 0");
      current = 0;
      // Stored as well as used, so that the next start finds a valid index if there is a table at
      // all.
      store.setInt("LastTableLoaded", 0);
    }
  }
  CurrentScene = current;
  // Only true flags are written: a false one does not lock again a table that was unlocked in
  // play. This must come before the overlay is set, because tableUnlocked reads the stored value.
  for (std::size_t i = 0; i < UnlockOrLock.size() && i < SceneName.size(); ++i)
    if (UnlockOrLock[i]) store.setString(lockKey(SceneName[i]), "Unlocked");
  if (ButtonLock) ButtonLock->setActive(!tableUnlocked(current));
  if (TextTableName)
    if (const std::string* name = pl::game::tableEntry(TableName, current)) TextTableName->setText(*name);
  if (S_CurrentBackground) {
    if (const Sprite* s = pl::game::tableEntry(TableBackgroundSpriteList, current)) S_CurrentBackground->setTexture(*s);
    if (const pl::Vec2* k = pl::game::tableEntry(TableVector2SpriteList, current))
      S_CurrentBackground->transform().setLocalScale({k->x, k->y, 1});
  }
  // The carousel's neighbours too, so a menu that opens on a later table does not show the scene's default pictures.
  showThumbnail(S_LastScene.get(), current - 1);
  showThumbnail(S_CurrentScene.get(), current);
  // With a single table, -1, 0 and 1 all wrap to 0 and the three images show the same thumbnail.
  showThumbnail(S_NextScene.get(), current + 1);
}

PL_REGISTER_COMPONENT(MainMenu) {
  PL_FIELD(TableName);
  PL_FIELD(SceneName);
  PL_FIELD(UnlockOrLock);
  PL_FIELD(TableSpriteList);
  PL_FIELD(TableBackgroundSpriteList);
  PL_FIELD(TableVector2SpriteList);
  PL_FIELD(LeadName);
  PL_FIELD(ShowLeaderboard);
  PL_FIELD(ShowParts);
  PL_FIELD(CurrentScene);
  PL_FIELD(ButtonLock);
  PL_FIELD(S_LastScene);
  PL_FIELD(S_CurrentScene);
  PL_FIELD(S_NextScene);
  PL_FIELD(S_CurrentBackground);
  PL_FIELD(TextTableName);
  PL_FIELD(CheckModification);
}

namespace pl::game {
namespace {

// The catalogue's lists must cover every table; LeadName and UnlockOrLock must not be longer.
void checkMenuScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  for (const MainMenu* m : scene.findComponents<MainMenu>(true)) {
    const std::string at = m->object().path();
    const std::size_t n = m->SceneName.size();
    if (m->object().name() != "ScrollMenu_Manager")
      issues.push_back({at, "carries the MainMenu but is not named \"ScrollMenu_Manager\"; the buttons look it up by "
                            "that name, rename the object"});
    if (n == 0) issues.push_back({at, "MainMenu.SceneName is empty; list the scene name of every table"});
    auto shortList = [&](const char* field, std::size_t size) {
      if (size < n)
        issues.push_back({at, std::string("MainMenu.") + field + " has " + std::to_string(size) + " entries for " +
                                  std::to_string(n) + " tables; give one per table (missing ones are skipped)"});
    };
    // These two lists may be shorter than SceneName: the loops in onCreate stop at the shorter
    // list, and the remaining tables get no initial unlock or no default scores. Entries past
    // SceneName are never used.
    auto longList = [&](const char* field, std::size_t size) {
      if (size > n)
        issues.push_back({at, std::string("MainMenu.") + field + " has " + std::to_string(size) + " entries for " +
                                  std::to_string(n) + " tables; remove the extra ones"});
    };
    shortList("TableName", m->TableName.size());
    shortList("TableSpriteList", m->TableSpriteList.size());
    shortList("TableBackgroundSpriteList", m->TableBackgroundSpriteList.size());
    shortList("TableVector2SpriteList", m->TableVector2SpriteList.size());
    longList("UnlockOrLock", m->UnlockOrLock.size());
    longList("LeadName", m->LeadName.size());
    for (std::size_t i = 0; i < m->LeadName.size(); ++i) {
      const auto& l = m->LeadName[i];
      // Seeding stops at the shorter list: 5 names with 3 scores store three pairs.
      if (l.Names.size() != l.Score.size())
        issues.push_back({at, "MainMenu.LeadName[" + std::to_string(i) + "] has " + std::to_string(l.Names.size()) +
                                  " names and " + std::to_string(l.Score.size()) +
                                  " scores; give both lists the same length (only pairs are seeded)"});
    }
  }
}

}  // namespace
}  // namespace pl::game

PL_REGISTER_SCENE_CHECK(main_menu, pl::game::checkMenuScene);
