/*
 * Keeps a ball within its speed limit and matches its trail and rolling sound to its speed on
 * every step. Trigger zones tagged Ramp_Sound change the sound threshold, and Ball_Pause freezes
 * or thaws the body.
 */
#include "game/Ball.h"

#include "platform/engine/scene.h"

PL_REGISTER_COMPONENT(Ball) {
  PL_FIELD(maxSpeed);
  PL_FIELD(Speed_To_Activate_Trail);
  PL_FIELD(min_Mag_roll_audio);
  PL_FIELD(Shake_Force);
  PL_MESSAGE(Ball_Pause);
  PL_MESSAGE(OnHole);
  PL_MESSAGE(OutsideHole);
}

void Ball::Ball_Shake(pl::Vec3 Direction) {
  if (rb) rb->addVelocityChange(Direction * Shake_Force);
}

void Ball::Ball_Pause() {
  if (b_OnHole || !rb) return;
  if (rb->kinematic()) {
    rb->setKinematic(false);
    rb->setVelocity(tmp_vel);
  } else {
    // The velocity is saved before the body turns kinematic; thawing reverses the order, so the
    // saved velocity goes to a moving body again.
    tmp_vel = rb->velocity();
    rb->setKinematic(true);
  }
}

void Ball::OnHole() { b_OnHole = true; }

void Ball::OutsideHole() { b_OnHole = false; }

void Ball::onStart() {
  rb = getComponent<pl::physics::RigidBody>();
  trail = getComponent<pl::render::TrailRenderer>();
  // The trail starts in the state b_trail names (hidden by default).
  if (trail) trail->emitting = !b_trail;
  roll_audio = getComponent<pl::audio::AudioSource>();
}

void Ball::onStep(float) {
  if (!rb) return;
  pl::Vec3 v = rb->velocity();
  float speed = v.length();
  if (speed > maxSpeed) {
    v = v.normalized() * maxSpeed;
    rb->setVelocity(v);
    // The trail and sound checks below use the limited speed.
    speed = v.length();
  }

  // A speed exactly at the threshold changes nothing in either state.
  if (b_trail) {
    if (speed > Speed_To_Activate_Trail) {
      if (trail) trail->emitting = true;
      b_trail = false;
    }
  } else if (speed < Speed_To_Activate_Trail) {
    if (trail) trail->emitting = false;
    b_trail = true;
  }

  if (!roll_audio) return;
  if (speed > min_Mag_roll_audio && once) {
    roll_audio->play();
    once = false;
  }
  if (speed <= min_Mag_roll_audio) {
    if (roll_audio->isPlaying()) {
      roll_audio->stop();
      roll_audio->setPitch(1);
      once = true;
    }
    return;
  }
  // A speed of 5 gives pitch 2. While a ramp threshold is in force the pitch is left alone.
  if (roll_audio->isPlaying() && tmp_Save_Min_Mag == 0.0f) roll_audio->setPitch(speed / 2.5f);
}

void Ball::onTriggerEnter(const pl::engine::TriggerEvent& e) {
  if (!e.other || !e.other->compareTag("Ramp_Sound")) return;
  // A zero tmp_Save_Min_Mag means no ramp is active. With the default of 1, the first zone saves 1
  // and lowers the threshold to 0, and the second restores 1.
  if (tmp_Save_Min_Mag == 0.0f) {
    tmp_Save_Min_Mag = min_Mag_roll_audio;
    min_Mag_roll_audio = 0;
  } else {
    min_Mag_roll_audio = tmp_Save_Min_Mag;
    tmp_Save_Min_Mag = 0;
  }
}
