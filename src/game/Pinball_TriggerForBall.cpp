#include "game/Pinball_TriggerForBall.h"

PL_REGISTER_COMPONENT(Pinball_TriggerForBall) {
  PL_FIELD(obj_Game_Manager);
}

void Pinball_TriggerForBall::onStart() {}
void Pinball_TriggerForBall::onTriggerEnter(const pl::engine::TriggerEvent&) {}
