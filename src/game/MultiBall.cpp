#include "game/MultiBall.h"

PL_REGISTER_COMPONENT(MultiBall) {
  PL_FIELD(index);
  PL_FIELD(Gestionnaire_Parent);
  PL_FIELD(functionToCall);
  PL_FIELD(Spawn);
  PL_FIELD(s_Shoot_Ball);
  PL_FIELD(Time_Part_1);
  PL_FIELD(Slingshot_force);
  PL_FIELD(Time_Part_2);
  PL_FIELD(Kickback);
  PL_FIELD(obj_Led);
  PL_MESSAGE(Ball_Respawn);
  PL_MESSAGE(Ball_AddForceExplosion);
  PL_MESSAGE(KickBack_MultiOnOff);
  PL_MESSAGE(F_Pause);
  PL_MESSAGE(initHole);
}

void MultiBall::Ball_Respawn() {}
void MultiBall::Ball_AddForceExplosion() {}
void MultiBall::KickBack_MultiOnOff() {}
void MultiBall::F_Pause() { Pause = !Pause; }
void MultiBall::initHole() {}
void MultiBall::onStart() {}
void MultiBall::onFrame(float) {}
void MultiBall::onContactEnter(const pl::engine::Contact&) {}
