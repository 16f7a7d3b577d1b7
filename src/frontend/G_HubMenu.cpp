/*
 * Fills the panel references at start by matching object names in its own tree, and finds the
 * leaderboard system by name in the scene; a name that is not found leaves its reference as it
 * was.
 */
#include "frontend/G_HubMenu.h"

#include "platform/engine/scene.h"
#include "platform/ui/rect_transform.h"
#include "services/LeaderboardSystem.h"

void G_HubMenu::onStart() {
  // Every laid-out descendant, hidden ones included; the last of a name wins.
  object().forEachInTree(
      [&](pl::engine::Object& o) {
        // Skips the root itself and objects without a RectTransform, even if they bear one of the
        // names.
        if (&o == &object() || !o.getComponent<pl::ui::RectTransform>()) return;
        const std::string& n = o.name();
        if (n == "Quit_Game") SectionQuitSceneGame = &o;
        else if (n == "Quit_Scene_InGame") SectionPauseSceneInGame = &o;
        else if (n == "Button_Pause") ButtonPauseSceneGame = &o;
        else if (n == "Canvas_Menu") SectionMenu = &o;
        else if (n == "Canvas_Game") SectionGame = &o;
      },
      true);
  // Direct children only, and without the RectTransform test.
  for (pl::engine::Object* child : object().children())
    if (child->name() == "Grp_CanvasLeaderboard") SectionLeaderBoard = child;
  if (pl::engine::Object* o = scene().find("LeaderboardSystem")) LeaderBoardSystem = o->getComponent<LeaderboardSystem>();
}

PL_REGISTER_COMPONENT(G_HubMenu) {
  PL_FIELD(SectionMenu);
  PL_FIELD(SectionGame);
  PL_FIELD(SectionQuitSceneGame);
  PL_FIELD(SectionPauseSceneInGame);
  PL_FIELD(ButtonPauseSceneGame);
  PL_FIELD(SectionLeaderBoard);
  PL_FIELD(LeaderBoardSystem);
}
