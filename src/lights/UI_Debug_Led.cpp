/*
 * Steps cmpt through the available numbers and sends it to the game manager, the chosen group or
 * both. With both flags set, the group's pattern count replaces the global one as the limit.
 */
#include "lights/UI_Debug_Led.h"

#include <string>

#include "game/Manager_Game.h"
#include "lights/Manager_Led_Animation.h"
#include "platform/engine/scene.h"

PL_REGISTER_COMPONENT(UI_Debug_Led) {
  PL_FIELD(Gui_Txt_Timer);
  PL_FIELD(obj_Game_Manager);
  PL_FIELD(Group_Led);
  PL_FIELD(Obj_Grp);
  PL_FIELD(Global_Led);
  PL_FIELD(cmpt);
  PL_MESSAGE(_PressButton);
  PL_MESSAGE(PlayLedAnim);
}

void UI_Debug_Led::onStart() {
  if (Global_Led) {
    if (!obj_Game_Manager) obj_Game_Manager = scene().find("Manager_Game");
    if (obj_Game_Manager) gameManager = obj_Game_Manager->getComponent<Manager_Game>();
    if (gameManager) HowManyAnim = gameManager->HowManyAnimation();
  }
  if (Group_Led && Obj_Grp) {
    obj_Grp = Obj_Grp->getComponent<Manager_Led_Animation>();
    if (obj_Grp) HowManyAnim = obj_Grp->HowManyAnimation();
  }
  showNumber();
}

void UI_Debug_Led::_PressButton() {
  if (HowManyAnim <= 0) return;
  // In 64 bits: a scene may start cmpt anywhere in the int range.
  long long next = (static_cast<long long>(cmpt) + 1) % HowManyAnim;
  if (next < 0) next += HowManyAnim;
  cmpt = static_cast<int>(next);
  showNumber();
}

void UI_Debug_Led::PlayLedAnim() {
  if (Global_Led && gameManager) gameManager->PlayMultiLeds(cmpt);
  if (Group_Led && obj_Grp) obj_Grp->Play_New_Pattern(cmpt);
}

void UI_Debug_Led::showNumber() {
  if (Gui_Txt_Timer) Gui_Txt_Timer->setText(std::to_string(cmpt));
}
