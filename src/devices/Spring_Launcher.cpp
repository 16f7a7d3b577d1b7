#include "devices/Spring_Launcher.h"

#include "game/Manager_Input_Setting.h"

PL_REGISTER_COMPONENT(Spring_Launcher) {
  PL_FIELD(_GetButton);
  PL_FIELD(Auto_Mode);
  PL_FIELD(name_F);
  PL_FIELD(_Spring_Force);
  PL_FIELD(Sfx_Pull);
  PL_FIELD(Sfx_Kick);
  PL_FIELD(Spring_Max_Position);
  PL_FIELD(Spring_Min_Position);
  PL_FIELD(Cam_Change_Min);
  PL_FIELD(Timer);
  PL_FIELD(_BoxCollider);
  PL_FIELD(Mobile_Collider_zl);
  PL_MESSAGE(F_Activate);
  PL_MESSAGE(F_Desactivate);
  PL_MESSAGE(F_Activate_After_Tilt);
  PL_MESSAGE(Tilt_Mode);
  PL_MESSAGE(Ball_AddForceExplosion);
  PL_MESSAGE(Connect_Plunger_To_Skillshot_Mission);
  PL_MESSAGE(F_InputGetButton);
  PL_MESSAGE(F_Debug);
  PL_MESSAGE(ActivatePlunger);
  PL_MESSAGE(DeactivatePlunger);
}

void Spring_Launcher::F_Activate() {}
void Spring_Launcher::F_Desactivate() {}
void Spring_Launcher::F_Activate_After_Tilt() {}
void Spring_Launcher::Tilt_Mode() {}
void Spring_Launcher::BallOnPlunger(pl::physics::RigidBody*) {}
void Spring_Launcher::Ball_AddForceExplosion() {}
void Spring_Launcher::Connect_Plunger_To_Skillshot_Mission(pl::engine::Object* obj) { obj_Mission_SkillShot = obj; }
void Spring_Launcher::F_InputGetButton() { _GetButton = true; }
void Spring_Launcher::F_Debug() { b_Debug = true; }
void Spring_Launcher::ActivatePlunger() {}
void Spring_Launcher::DeactivatePlunger() { b_touch = false; }
void Spring_Launcher::onStart() {}
void Spring_Launcher::onFrame(float) {}
bool Spring_Launcher::bindingHeld() const { return false; }
bool Spring_Launcher::bindingPressed() const { return false; }
void Spring_Launcher::startPullSound() {}
void Spring_Launcher::askCamera(const char*) {}
float Spring_Launcher::rodZ() const { return 0; }
void Spring_Launcher::setRodZ(float) {}
