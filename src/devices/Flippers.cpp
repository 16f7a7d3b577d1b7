#include "devices/Flippers.h"

#include "game/Manager_Input_Setting.h"

PL_REGISTER_COMPONENT(Flippers) {
  PL_FIELD(_GetButton);
  PL_FIELD(name_F);
  PL_FIELD(b_Flipper_Left);
  PL_FIELD(b_Flipper_Right);
  PL_FIELD(Sfx_Flipper);
  PL_FIELD(b_Debug);
  PL_MESSAGE(F_Activate);
  PL_MESSAGE(F_Desactivate);
  PL_MESSAGE(F_Pause_Start);
  PL_MESSAGE(F_Pause_Stop);
  PL_MESSAGE(F_InputGetButton);
  PL_MESSAGE(ActivateFlipper);
  PL_MESSAGE(DeactivateFlipper);
  PL_MESSAGE(PreventBugWhenOrientationChange);
}

void Flippers::F_Activate() {}
void Flippers::F_Desactivate() {}
void Flippers::F_Pause_Start() {}
void Flippers::F_Pause_Stop() {}
void Flippers::F_InputGetButton() {}
void Flippers::ActivateFlipper() {}
void Flippers::DeactivateFlipper() {}
void Flippers::PreventBugWhenOrientationChange() {}
void Flippers::onCreate() {}
void Flippers::onStart() {}
void Flippers::onFrame(float) {}
pl::engine::Routine Flippers::WaitToInit() { co_return; }
void Flippers::playFlipSound() {}
