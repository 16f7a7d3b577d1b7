/*
 * Lets a developer hold a ball at a spawn point with a key and launch it on release. Pressing
 * picks or creates the ball and stores it in ball_; releasing starts the shoot routine, which
 * waits before it frees and pushes the ball.
 */
#include "game/Debug_Test_Ball.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/input_service.h"
#include "platform/physics/rigid_body.h"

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

namespace {
// Without an audio source or a clip this does nothing.
void playOn(pl::engine::Component& c, const pl::engine::Asset<pl::audio::Clip>& clip) {
  if (auto* src = c.getComponent<pl::audio::AudioSource>(); src && clip) src->playOneShot(clip);
}
}  // namespace

void Debug_Test_Ball::onFrame(float) {
  if (Input_Key.empty() || !obj_Spawn) return;
  const pl::input::Input& in = pl::input::inputOf(engine());
  if (in.keyDown(Input_Key)) {
    const pl::Vec3 pos = obj_Spawn->transform().position();
    const pl::Quat rot = obj_Spawn->transform().rotation();
    // With ReuseBall set, a ball already in the scene is taken, and a new one is made only if none
    // is found.
    pl::engine::Object* ball = ReuseBall ? scene().findWithTag("Ball") : nullptr;
    if (ball) {
      ball->transform().setLocalPosition(pos);
      ball->transform().setRotation(rot);
      if (auto* body = ball->getComponent<pl::physics::RigidBody>()) {
        // Kinematic and without velocity, the ball stays put until the shot.
        body->setKinematic(true);
        body->setVelocity(pl::Vec3::zero());
        body->teleport(ball->transform().position(), rot);
      }
    } else if (obj_Ball) {
      ball = scene().instantiate(obj_Ball, pos, rot);
    }
    if (ball) {
      if (auto* body = ball->getComponent<pl::physics::RigidBody>()) body->setKinematic(true);
    }
    // Null when no ball was available, which makes the key release do nothing.
    ball_ = ball;
  }
  if (in.keyUp(Input_Key) && ball_) {
    playOn(*this, a_Loading);
    startRoutine(shoot(ball_));
  }
}

// The routine has its own reference, so another key press during the wait cannot redirect this
// shot.
pl::engine::Routine Debug_Test_Ball::shoot(pl::engine::Ref<pl::engine::Object> ball) {
  co_await pl::engine::waitSeconds(TimeBeforeShootTheBall);
  // The ball may have been removed during the wait.
  if (!ball) co_return;
  if (auto* body = ball->getComponent<pl::physics::RigidBody>()) {
    body->setKinematic(false);
    body->addVelocityChange(transform().forward() * Force);
  }
  playOn(*this, a_Shoot);
}
