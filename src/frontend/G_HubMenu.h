#pragma once
// A directory of the menu panels under its object, filled at start from the
// objects' names, for the buttons (UIButtons) that show and hide them.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class LeaderboardSystem;

class G_HubMenu : public pl::engine::Component {
 public:
  pl::engine::Ref<pl::engine::Object> SectionMenu;              ///< descendant "Canvas_Menu"
  pl::engine::Ref<pl::engine::Object> SectionGame;              ///< descendant "Canvas_Game"
  pl::engine::Ref<pl::engine::Object> SectionQuitSceneGame;     ///< descendant "Quit_Game" (the quit panel)
  pl::engine::Ref<pl::engine::Object> SectionPauseSceneInGame;  ///< descendant "Quit_Scene_InGame"
  pl::engine::Ref<pl::engine::Object> ButtonPauseSceneGame;     ///< descendant "Button_Pause"
  pl::engine::Ref<pl::engine::Object> SectionLeaderBoard;       ///< direct child "Grp_CanvasLeaderboard"
  pl::engine::Ref<LeaderboardSystem> LeaderBoardSystem;         ///< on the object "LeaderboardSystem"

  void onStart() override;
};
