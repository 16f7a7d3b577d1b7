/*
 * Runs the table picker of the main menu and starts the chosen table. Browsing moves CurrentScene
 * in the shared MainMenu, then syncLock and showCurrentTable refresh the lock overlay, the Play
 * button's b_lock, the backdrop and the name, and the index is stored as LastTableLoaded. Play
 * follows b_lock: a set flag leads through Unlock_A_Lock, a clear one straight to startLoad, which
 * runs AsynchronousLoad as a routine. Because the index lives in MainMenu, several components of
 * this type can work on one selection. The panel handlers depend on a separate G_HubMenu, fetched
 * through hub().
 */
#include "frontend/UIButtons.h"

#include <algorithm>
#include <cmath>

#include "frontend/G_HubMenu.h"
#include "frontend/MainMenu.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/prefs/prefs_service.h"
#include "services/LeaderboardSystem.h"

using pl::engine::Object;

void UIButtons::onCreate() {
  // Set before the menu lookup, so it also applies in a scene without a ScrollMenu_Manager.
  engine().scenes().setBackgroundLoadingPriority(pl::engine::LoadPriority::BelowNormal);
  if (Object* o = scene().find("ScrollMenu_Manager")) obj_MainMenu = o->getComponent<MainMenu>();
  if (!obj_MainMenu) return;
  syncLock();
}

// Callers must have checked obj_MainMenu, which is dereferenced here without a test. The flag is
// written to the UIButtons on Button_Play, whichever component made the call.
void UIButtons::syncLock() {
  MainMenu& menu = *obj_MainMenu;
  // Without a ButtonLock overlay this is false even for an open table, so b_lock becomes true.
  // Play then goes to Unlock_A_Lock, which starts the load when there is no overlay.
  const bool unlocked = menu.ButtonLock && menu.tableUnlocked(menu.CurrentScene);
  if (menu.ButtonLock) menu.ButtonLock->setActive(!unlocked);
  if (Object* play = scene().find("Button_Play"))
    if (auto* b = play->getComponent<UIButtons>()) b->b_lock = !unlocked;
}

// Needs obj_MainMenu to be set. Where a list has no entry for the index, the previous picture,
// scale or name stays in place.
void UIButtons::showCurrentTable() {
  const MainMenu& menu = *obj_MainMenu;
  const int i = menu.CurrentScene;
  if (S_CurrentBackground) {
    if (const auto* s = pl::game::tableEntry(menu.TableBackgroundSpriteList, i)) S_CurrentBackground->setTexture(*s);
    if (const pl::Vec2* k = pl::game::tableEntry(menu.TableVector2SpriteList, i))
      S_CurrentBackground->transform().setLocalScale({k->x, k->y, 1});
  }
  if (TextTableName)
    if (const std::string* name = pl::game::tableEntry(menu.TableName, i)) TextTableName->setText(*name);
}

void UIButtons::NextScene() {
  if (!obj_MainMenu) return;
  MainMenu& menu = *obj_MainMenu;
  const int n = menu.tableCount();
  if (n == 0) return;  // no tables to browse
  menu.CurrentScene += 1;
  // The thumbnails get the index before it is wrapped: stepping on from the last of 5 tables
  // passes 4, 5 and 6, and only then does CurrentScene go from 5 to 0. syncLock and
  // showCurrentTable work on the wrapped value, so they come afterwards.
  menu.showThumbnail(menu.S_LastScene.get(), menu.CurrentScene - 1);
  menu.showThumbnail(menu.S_CurrentScene.get(), menu.CurrentScene);
  menu.showThumbnail(menu.S_NextScene.get(), menu.CurrentScene + 1);
  menu.CurrentScene = pl::game::wrapIndex(menu.CurrentScene, n);
  syncLock();
  showCurrentTable();
  pl::prefs::storeOf(engine()).setInt("LastTableLoaded", menu.CurrentScene);
}

void UIButtons::LastScene() {
  if (!obj_MainMenu) return;
  MainMenu& menu = *obj_MainMenu;
  const int n = menu.tableCount();
  if (n == 0) return;
  menu.CurrentScene -= 1;
  // Here the index is brought into range before the thumbnails are set. Stepping back from 0 with
  // 5 tables gives 4 and passes 3, 4 and 5; arriving at 0 passes 4, 0 and 1.
  if (menu.CurrentScene < 0) menu.CurrentScene = n - 1;
  // Covers an index that was beyond the list before the step, such as 7 with 5 tables, which is
  // still 6 after it.
  if (menu.CurrentScene >= n) menu.CurrentScene = pl::game::wrapIndex(menu.CurrentScene, n);
  menu.showThumbnail(menu.S_LastScene.get(), menu.CurrentScene == 0 ? n - 1 : menu.CurrentScene - 1);
  menu.showThumbnail(menu.S_CurrentScene.get(), menu.CurrentScene);
  menu.showThumbnail(menu.S_NextScene.get(), menu.CurrentScene + 1);
  syncLock();
  showCurrentTable();
  pl::prefs::storeOf(engine()).setInt("LastTableLoaded", menu.CurrentScene);
}

void UIButtons::LoadASceneWhenPlayIsPressed_MainMenu() {
  if (b_lock) Unlock_A_Lock();
  else startLoad();
}

void UIButtons::Unlock_A_Lock() {
  if (!obj_MainMenu) return;
  MainMenu& menu = *obj_MainMenu;
  if (menu.TextTableName)
    if (const std::string* name = pl::game::tableEntry(menu.TableName, menu.CurrentScene))
      menu.TextTableName->setText(*name);
  // The lock is judged from the menu again, not from b_lock, and a menu without an overlay counts
  // as open.
  if (!menu.ButtonLock) {
    startLoad();
  } else if (menu.tableUnlocked(menu.CurrentScene)) {
    startLoad();
  } else {
    // What unlocks a locked table is the designers' to script; it stays locked.
    pl::log::info("Script your code to unlock this Scene");
  }
}

void UIButtons::F_Reward() {
  if (!obj_MainMenu) return;
  MainMenu& menu = *obj_MainMenu;
  const std::string* scene = pl::game::tableEntry(menu.SceneName, menu.CurrentScene);
  if (!scene) return;
  // The key is built from the scene name, so the stored unlock belongs to the scene and not to its
  // position in the list.
  pl::prefs::storeOf(engine()).setString(MainMenu::lockKey(*scene), "Unlocked");
  b_lock = false;
  if (menu.ButtonLock) menu.ButtonLock->setActive(false);
  // UnlockOrLock may be shorter than the table list. With index 3 and 2 entries it grows to 4, the
  // new ones false, and then entry 3 is set.
  if (static_cast<std::size_t>(menu.CurrentScene) >= menu.UnlockOrLock.size())
    menu.UnlockOrLock.resize(static_cast<std::size_t>(menu.CurrentScene) + 1, false);
  menu.UnlockOrLock[static_cast<std::size_t>(menu.CurrentScene)] = true;
}

void UIButtons::F_QuitGame() { engine().quit(); }

void UIButtons::startLoad() {
  if (engine().scenes().asyncLoad()) return;  // a table is loading already
  startRoutine(AsynchronousLoad());
}

// Expects a fraction from 0 to 1: 0.5 gives "Loading 50%" and an x scale of 0.5.
void UIButtons::showProgress(float fraction) {
  if (LoadingText)
    LoadingText->setText("Loading " + std::to_string(pl::roundToInt(fraction * 100)) + "%");
  if (LoadingBar) LoadingBar->transform().setLocalScale({fraction, 1, 1});
}

pl::engine::Routine UIButtons::AsynchronousLoad() {
  if (!obj_MainMenu) co_return;
  const std::string* name = pl::game::tableEntry(obj_MainMenu->SceneName, obj_MainMenu->CurrentScene);
  if (!name) co_return;
  // Copied because the routine suspends below and still needs the name for the error message, when
  // the menu's list or selection may have changed.
  const std::string sceneName = *name;
  if (Loading_Screen) Loading_Screen->setActive(true);
  showProgress(0);
  // Lets the frame with the panel and the 0% text finish before the load begins.
  co_await pl::engine::endOfFrame();
  pl::engine::AsyncSceneLoad& load = engine().scenes().loadAsync(sceneName);
  load.allowActivation = false;
  while (!load.isDone()) {
    // Loading stops at 0.9 until activation, so that value is stretched to a full bar: 0.45 shows
    // as 50%, 0.9 as 100%. The clamp keeps later values at 100%.
    const float p = std::clamp(load.progress() / 0.9f, 0.0f, 1.0f);
    showProgress(p);
    // The engine holds a load at exactly 0.9 until activation is allowed.
    if (load.progress() == 0.9f) load.allowActivation = true;
    co_await pl::engine::nextFrame();
  }
  if (load.failed()) {
    // The menu stays: the panel goes so the player can pick another table.
    pl::log::error("UIButtons on '", object().path(), "': the table scene \"", sceneName,
                   "\" could not be loaded; check MainMenu.SceneName and the scene file");
    if (Loading_Screen) Loading_Screen->setActive(false);
  }
}

G_HubMenu* UIButtons::hub() {
  // A failed lookup is not remembered, so the next button press searches the scene again.
  if (!obj_G_Menu) Find_GrpMenu();
  return obj_G_Menu.get();
}

bool UIButtons::Find_GrpMenu() {
  Object* o = scene().find("G_Simple_Menu");
  // G_Menu is tried only when G_Simple_Menu is absent. The result is true in both outcomes, so
  // hub() reads obj_G_Menu to learn whether a menu was found.
  if (!o) o = scene().find("G_Menu");
  if (o) obj_G_Menu = o->getComponent<G_HubMenu>();
  return true;
}

void UIButtons::UIButtonActivateLeaderboard() {
  if (G_HubMenu* h = hub(); h && h->SectionLeaderBoard) h->SectionLeaderBoard->setActive(true);
}

void UIButtons::UIButtonDeactivateLeaderboard() {
  if (G_HubMenu* h = hub(); h && h->SectionLeaderBoard) h->SectionLeaderBoard->setActive(false);
}

void UIButtons::UIButtonUpdateLeaderboardSystem() {
  if (G_HubMenu* h = hub(); h && h->LeaderBoardSystem) h->LeaderBoardSystem->UpdateLeaderboard();
}

void UIButtons::UIButtonActivateQuitGameMenu() {
  if (G_HubMenu* h = hub(); h && h->SectionQuitSceneGame) h->SectionQuitSceneGame->setActive(true);
}

void UIButtons::UIButtonDeactivateQuitGameMenu() {
  if (G_HubMenu* h = hub(); h && h->SectionQuitSceneGame) h->SectionQuitSceneGame->setActive(false);
}

void UIButtons::UIButtonInitPauseGameButtonSection() {
  G_HubMenu* h = hub();
  if (!h) return;
  if (h->ButtonPauseSceneGame) h->ButtonPauseSceneGame->setActive(true);
  if (h->SectionPauseSceneInGame) h->SectionPauseSceneInGame->setActive(false);
}

PL_REGISTER_COMPONENT(UIButtons) {
  PL_FIELD(obj_MainMenu);
  PL_FIELD(obj_G_Menu);
  PL_FIELD(RewardsAds);
  PL_FIELD(Loading_Screen);
  PL_FIELD(LoadingText);
  PL_FIELD(LoadingBar);
  PL_FIELD(S_CurrentBackground);
  PL_FIELD(TextTableName);
  PL_FIELD(b_lock);
  PL_MESSAGE(NextScene);
  PL_MESSAGE(LastScene);
  PL_MESSAGE(LoadASceneWhenPlayIsPressed_MainMenu);
  PL_MESSAGE(Unlock_A_Lock);
  PL_MESSAGE(F_Reward);
  PL_MESSAGE(F_QuitGame);
  PL_MESSAGE(UIButtonActivateLeaderboard);
  PL_MESSAGE(UIButtonDeactivateLeaderboard);
  PL_MESSAGE(UIButtonUpdateLeaderboardSystem);
  PL_MESSAGE(UIButtonActivateQuitGameMenu);
  PL_MESSAGE(UIButtonDeactivateQuitGameMenu);
  PL_MESSAGE(UIButtonInitPauseGameButtonSection);
  PL_MESSAGE(Find_GrpMenu);
}
