#include "game/Debug_Test_Ball.h"

PL_REGISTER_COMPONENT(Debug_Test_Ball) {
  PL_FIELD(obj_Ball);
  PL_FIELD(obj_Spawn);
  PL_FIELD(a_Loading);
  PL_FIELD(a_Shoot);
  PL_FIELD(TimeBeforeShootTheBall);
  PL_FIELD(Force);
  PL_FIELD(ReuseBall);
  PL_FIELD(Input_Key);
}

void Debug_Test_Ball::onFrame(float) {}
pl::engine::Routine Debug_Test_Ball::shoot(pl::engine::Ref<pl::engine::Object>) { co_return; }
