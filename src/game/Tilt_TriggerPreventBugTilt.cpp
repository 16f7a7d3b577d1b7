#include "game/Tilt_TriggerPreventBugTilt.h"

PL_REGISTER_COMPONENT(Tilt_TriggerPreventBugTilt) {
  PL_FIELD(obj_Game_Manager);
  PL_FIELD(b_Enable);
}

void Tilt_TriggerPreventBugTilt::onStart() {}
void Tilt_TriggerPreventBugTilt::onTriggerEnter(const pl::engine::TriggerEvent&) {}
