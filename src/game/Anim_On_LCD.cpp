/*
 * Gives an LCD animation the operations its events call: pausing, removing itself, reporting a
 * failed mission and moving under the LCD content.
 */
#include "game/Anim_On_LCD.h"

#include "platform/engine/scene.h"

void Anim_On_LCD::onCreate() { anim = getComponent<pl::anim::Animator>(); }

void Anim_On_LCD::DestoyAnimGameobject() {
  // The test keeps a repeated call from destroying the object twice.
  if (!object().destroyed()) scene().destroy(object());
}

void Anim_On_LCD::Pause_Anim() {
  if (!anim) return;
  // The current speed is the only pause state. Resuming sets 1, so an animation that ran at 0.5
  // comes back at 1.
  if (anim->getSpeed() != 0.0f) Start_Pause_Anim();
  else Stop_Pause_Anim();
}

void Anim_On_LCD::Start_Pause_Anim() {
  if (anim) anim->setSpeed(0);
}

void Anim_On_LCD::Stop_Pause_Anim() {
  if (anim) anim->setSpeed(1);
}

void Anim_On_LCD::PlayAnimation() {}
void Anim_On_LCD::StopAnimation() {}

void Anim_On_LCD::Mission_End_Fail() {
  if (obj_Manager) obj_Manager->send("Mission_Fail");
}

void Anim_On_LCD::MissionStartLCDMobile() {
  if (pl::engine::Object* content = scene().find("LCD_Content")) object().setParent(content, true);
}

PL_REGISTER_COMPONENT(Anim_On_LCD) {
  PL_FIELD(obj_Manager);
  PL_MESSAGE(DestoyAnimGameobject);
  PL_MESSAGE(Pause_Anim);
  PL_MESSAGE(Start_Pause_Anim);
  PL_MESSAGE(Stop_Pause_Anim);
  PL_MESSAGE(PlayAnimation);
  PL_MESSAGE(StopAnimation);
  PL_MESSAGE(Mission_End_Fail);
  PL_MESSAGE(MissionStartLCDMobile);
}
