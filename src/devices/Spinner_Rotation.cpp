/*
 * The hinge motor's target velocity itself stores the spin: Spin overwrites it and raises b_Timer,
 * then onFrame reads it back, lowers it and writes it until it reaches zero. A pause changes
 * neither, so the decay resumes from the same speed.
 */
#include "devices/Spinner_Rotation.h"

#include "platform/engine/math.h"
#include "platform/physics/physics_system.h"

PL_REGISTER_COMPONENT(Spinner_Rotation) {
  PL_FIELD(Sfx_Hit);
  PL_FIELD(velocityPerSpeed);
  PL_FIELD(decayPerSecond);
  PL_MESSAGE(Spin);
  PL_MESSAGE(F_Pause_Start);
  PL_MESSAGE(F_Pause_Stop);
}

void Spinner_Rotation::onStart() {
  // Flaps never meet the default layer.
  pl::physics::physicsOf(*this).ignoreLayerCollision(0, 10);
  hinge = getComponent<pl::physics::HingeJoint>();
  if (hinge) {
    hinge->setMotor(hinge->getMotor());
    hinge->setUseMotor(true);
  }
  sound_ = getComponent<pl::audio::AudioSource>();
}

void Spinner_Rotation::Spin(float value) {
  if (Sfx_Hit && sound_) sound_->playOneShot(Sfx_Hit);
  if (hinge) {
    pl::physics::JointMotor m = hinge->getMotor();
    // With the defaults, a value of 2 gives 2000 degrees per second, which takes about 2.9 s to
    // decay.
    m.targetVelocity = value * velocityPerSpeed;
    hinge->setMotor(m);
  }
  b_Timer = true;
}

void Spinner_Rotation::onFrame(float dt) {
  if (!b_Timer || b_Pause) return;
  if (!hinge) {
    b_Timer = false;
    return;
  }
  pl::physics::JointMotor m = hinge->getMotor();
  // moveTowards stops exactly at zero from either sign, so the equality test below ends the decay.
  m.targetVelocity = pl::moveTowards(m.targetVelocity, 0.0f, decayPerSecond * dt);
  hinge->setMotor(m);
  if (m.targetVelocity == 0) b_Timer = false;
}

void Spinner_Rotation::F_Pause_Start() {
  if (hinge) hinge->setUseLimits(true);
  b_Pause = true;
}

void Spinner_Rotation::F_Pause_Stop() {
  if (hinge) hinge->setUseLimits(false);
  b_Pause = false;
}
