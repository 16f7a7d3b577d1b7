#pragma once
// The main menu's button handlers: browsing the tables, the lock check, the
// background load of the chosen table with its loading panel, and the panels
// of the menu (high scores, quit). Several objects carry one; the Play button's
// b_lock mirrors the current table's lock.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

class MainMenu;
class G_HubMenu;

class UIButtons : public pl::engine::Component {
 public:
  pl::engine::Ref<MainMenu> obj_MainMenu;               ///< "ScrollMenu_Manager", at creation
  pl::engine::Ref<G_HubMenu> obj_G_Menu;                ///< the panel directory, on first use
  bool RewardsAds = false;                              ///< designer option; nothing reads it
  pl::engine::Ref<pl::engine::Object> Loading_Screen;   ///< loading panel, shown when a table loads
  pl::engine::Ref<pl::ui::Text> LoadingText;            ///< "Loading N%"
  /// The fill of the loading bar: its x scale follows the progress (optional).
  pl::engine::Ref<pl::ui::RectTransform> LoadingBar;
  pl::engine::Ref<pl::ui::Image> S_CurrentBackground;   ///< backdrop that browsing updates
  pl::engine::Ref<pl::ui::Text> TextTableName;          ///< table name label that browsing updates
  bool b_lock = true;                                   ///< Play goes through the lock check first

  void NextScene();
  void LastScene();
  void LoadASceneWhenPlayIsPressed_MainMenu();
  void Unlock_A_Lock();
  void F_Reward();
  void F_QuitGame();
  void UIButtonActivateLeaderboard();
  void UIButtonDeactivateLeaderboard();
  void UIButtonUpdateLeaderboardSystem();
  void UIButtonActivateQuitGameMenu();
  void UIButtonDeactivateQuitGameMenu();
  void UIButtonInitPauseGameButtonSection();
  bool Find_GrpMenu();

  void onCreate() override;

 private:
  pl::engine::Routine AsynchronousLoad();
  void startLoad();
  /// Shows or hides the lock overlay for the current table and sets the Play button's flag.
  void syncLock();
  /// Backdrop and name of the current table on this component's own targets.
  void showCurrentTable();
  /// The panel directory, looked up when not set; null when the scene has none.
  G_HubMenu* hub();
  void showProgress(float fraction);
};
