#include "game/Manager_Input_Setting.h"

PL_REGISTER_COMPONENT(Manager_Input_Setting) {
  PL_FIELD(_Input_GetButton);
  PL_FIELD(Flipper_Left);
  PL_FIELD(Flipper_Right);
  PL_FIELD(Plunger);
  PL_FIELD(Pause_Game);
  PL_FIELD(Change_Camera);
  PL_FIELD(Shake_Left);
  PL_FIELD(Shake_Right);
  PL_FIELD(Shake_Up);
}

void Manager_Input_Setting::onStart() {}
