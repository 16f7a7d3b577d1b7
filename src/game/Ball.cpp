#include "game/Ball.h"

PL_REGISTER_COMPONENT(Ball) {
  PL_FIELD(maxSpeed);
  PL_FIELD(Speed_To_Activate_Trail);
  PL_FIELD(min_Mag_roll_audio);
  PL_FIELD(Shake_Force);
  PL_MESSAGE(Ball_Pause);
  PL_MESSAGE(OnHole);
  PL_MESSAGE(OutsideHole);
}

void Ball::Ball_Shake(pl::Vec3) {}
void Ball::Ball_Pause() {}
void Ball::OnHole() { b_OnHole = true; }
void Ball::OutsideHole() { b_OnHole = false; }
void Ball::onStart() {}
void Ball::onStep(float) {}
void Ball::onTriggerEnter(const pl::engine::TriggerEvent&) {}
void Ball::showTrail(bool) {}
