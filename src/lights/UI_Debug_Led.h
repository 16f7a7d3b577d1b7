#pragma once
// A developer panel for trying lamp shows: a number on a label, a button
// that steps it through the shows (or one group's patterns) and a button
// that plays the selected one.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/text.h"

class Manager_Game;
class Manager_Led_Animation;

class UI_Debug_Led final : public pl::engine::Component {
 public:
  pl::engine::Ref<pl::ui::Text> Gui_Txt_Timer;          ///< scene: shows the selected number
  pl::engine::Ref<pl::engine::Object> obj_Game_Manager;  ///< scene, optional: "Manager_Game" when unset
  pl::engine::Ref<pl::engine::Component> missionIndex;   ///< not used by the panel
  pl::engine::Ref<Manager_Game> gameManager;
  int anim = 0;
  bool Group_Led = false;                               ///< scene: step through the patterns of Obj_Grp
  pl::engine::Ref<pl::engine::Object> Obj_Grp;          ///< scene: the group whose patterns are played
  pl::engine::Ref<Manager_Led_Animation> obj_Grp;
  bool Global_Led = false;                              ///< scene: step through the global lamp shows
  int cmpt = 0;                                         ///< the selected number
  int HowManyAnim = 0;                                  ///< how many there are to choose from

  /// Selects the next number (wrapping; nothing when there is none to choose).
  void _PressButton();
  /// Plays the selected global show and/or group pattern.
  void PlayLedAnim();

  void onStart() override;

 private:
  void showNumber();
};
