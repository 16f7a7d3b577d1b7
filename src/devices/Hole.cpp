#include "devices/Hole.h"

#include "devices/Target.h"
#include "devices/Toys.h"
#include "devices/hit_report.h"
#include "devices/movingObject.h"
#include "game/Ball.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"

PL_REGISTER_COMPONENT(Hole) {
  PL_FIELD(index);
  PL_FIELD(Parent_Manager);
  PL_FIELD(functionToCall);
  PL_FIELD(Part_1_TimeToRespawn);
  PL_FIELD(Part_2_TimeBeforeAddingForce);
  PL_FIELD(Explosion_force);
  PL_FIELD(randomForce);
  PL_FIELD(RespawnDir);
  PL_FIELD(obj_Led);
  PL_FIELD(Mission_Kickback);
  PL_FIELD(KickbackLedAnimation);
  PL_FIELD(obj_Target);
  PL_FIELD(Part_3_TimeBeforeActivateObjTarget);
  PL_FIELD(Sfx_Load_Ball);
  PL_FIELD(Sfx_Ball_Respawn);
  PL_FIELD(Sfx_Shoot_Ball);
  PL_FIELD(Points);
  PL_FIELD(Toy_Enter);
  PL_FIELD(AnimNunEnter);
  PL_FIELD(Toy_Exit);
  PL_FIELD(AnimNunExit);
  PL_FIELD(MovingObjects);
  PL_FIELD(b_Open);
  PL_FIELD(bClose);
  PL_MESSAGE(F_Pause);
  PL_MESSAGE(initHole);
  PL_MESSAGE(index_info);
}

namespace {

// How deep an ordinary hole sinks the ball, and how fast the ball is moved
// in and out of it (units and units per second).
constexpr float kSinkDepth = 0.023f;
constexpr float kBallMoveSpeed = 0.4f;
// Scaled seconds after a shot before the catching box is back.
constexpr float kBoxOffAfterShot = 0.1f;

}  // namespace

void Hole::onStart() {
  Box_Col = getComponent<pl::physics::BoxCollider>();
  sound_ = getComponent<pl::audio::AudioSource>();
  pl::devices::findGameManager(*this, obj_Game_Manager, gameManager);
  if (obj_Led) led_Renderer = obj_Led->getComponent<ChangeSpriteRenderer>();
  if (obj_Target) target = obj_Target->getComponent<Target>();
  if (Toy_Enter) toyEnter = Toy_Enter->getComponent<Toys>();
  if (Toy_Exit) toyExit = Toy_Exit->getComponent<Toys>();
  // The exit point; the last "Spawn_Hole" below the hole wins. Without one
  // (a scene fault the scene checks report) the hole uses its own place.
  Spawn.reset();
  pl::engine::Object& self = object();
  self.forEachInTree(
      [&](pl::engine::Object& o) {
        if (&o != &self && o.name() == "Spawn_Hole") Spawn = &o;
      },
      true);
  if (!Spawn) Spawn = &self;
}

void Hole::F_Pause() { Pause = !Pause; }

int Hole::index_info() { return index; }

void Hole::initHole() {
  stopRoutine(boxRoutine_);
  boxRoutine_ = {};
  if (rb) {
    // A held ball is let go where it is, at rest, and plays on as a normal ball.
    rb->setKinematic(false);
    rb->setVelocity(pl::Vec3::zero());
    tellBall(false);
  }
  b_Part_1 = b_Part_2 = b_Part_3 = true;
  tmp_Time = tmp_Time_2 = tmp_Time_3 = 0;
  rb.reset();
  tmp_Ball.reset();
  if (Box_Col) {
    Box_Col->setTrigger(false);
    Box_Col->setEnabled(true);
  }
}

void Hole::onContactEnter(const pl::engine::Contact& c) {
  if (rb || !c.other || !c.other->compareTag("Ball")) return;
  auto* body = c.other->getComponent<pl::physics::RigidBody>();
  if (!body) return;
  if (Mission_Kickback) {
    // The ball passes through the box while the kickback works.
    if (Box_Col) Box_Col->setTrigger(true);
    if (obj_Game_Manager && gameManager) gameManager->PlayMultiLeds(KickbackLedAnimation);
  }
  tmp_Ball = c.other;
  rb = body;
  body->setKinematic(true);
  body->teleport(transform().position(), pl::Quat::identity());
  if (sound_ && !sound_->isPlaying() && Sfx_Load_Ball) sound_->playOneShot(Sfx_Load_Ball, 1);
  b_Part_1 = false;
  ++hits_;
  if (led_Renderer) led_Renderer->F_ChangeSprite_Off();
  pl::devices::sendHitReport(Parent_Manager, functionToCall, index);
  pl::devices::scoreHit(obj_Game_Manager ? gameManager.get() : nullptr, Points);
  if (toyEnter) toyEnter->PlayAnimationNumber(AnimNunEnter);
  if (MovingObjects) {
    if (b_Open) MovingObjects->openDoor();
    else if (bClose) MovingObjects->closeDoor();
  }
  tellBall(true);
}

void Hole::onFrame(float dt) {
  if (Pause) return;
  // A held ball destroyed by someone else (a new game started from the
  // interface) leaves nothing to move or shoot: start again empty.
  if (holdsBall() && !rb) {
    initHole();
    return;
  }

  // Phase 1: hold.
  if (!b_Part_1) {
    bool counting = Mission_Kickback;
    if (!Mission_Kickback) {
      const pl::Vec3 sunk = transform().position() + pl::Vec3{0, -1, 0} * kSinkDepth;
      moveBallTowards(sunk, kBallMoveSpeed * dt);
      counting = pl::positionsEqual(ballPosition(), sunk);
    }
    if (counting) {
      tmp_Time = pl::moveTowards(tmp_Time, Part_1_TimeToRespawn, dt);
      if (tmp_Time == Part_1_TimeToRespawn) {
        b_Part_1 = true;
        tmp_Time = 0;
        b_Part_2 = false;
        if (!Mission_Kickback) {
          rb->teleport(exitPosition() + RespawnDir * kSinkDepth);
          rb->setVelocity(pl::Vec3::zero());
          if (sound_ && Sfx_Ball_Respawn) sound_->playOneShot(Sfx_Ball_Respawn, 1);
        }
      }
    }
  }

  // Phase 2: out to the exit point, then the shot.
  if (!b_Part_2) {
    if (Box_Col) Box_Col->setEnabled(false);
    moveBallTowards(exitPosition(), kBallMoveSpeed * dt);
    if (pl::positionsEqual(ballPosition(), exitPosition())) {
      tmp_Time_2 = pl::moveTowards(tmp_Time_2, Part_2_TimeBeforeAddingForce, dt);
      if (tmp_Time_2 == Part_2_TimeBeforeAddingForce) {
        b_Part_2 = true;
        tmp_Time_2 = 0;
        shoot();
        if (Mission_Kickback) b_Part_3 = false;
      }
    }
  }

  // Phase 3 (kickback): the door rises and the box catches again.
  if (!b_Part_3) {
    tmp_Time_3 = pl::moveTowards(tmp_Time_3, Part_3_TimeBeforeActivateObjTarget, dt);
    if (tmp_Time_3 == Part_3_TimeBeforeActivateObjTarget) {
      b_Part_3 = true;
      tmp_Time_3 = 0;
      if (target) target->Activate_Object();
      if (Mission_Kickback && Box_Col) Box_Col->setTrigger(false);
    }
  }
}

void Hole::shoot() {
  pl::physics::RigidBody* body = rb.get();
  body->setKinematic(false);
  const float extra = random().range(0.0f, randomForce);
  body->addVelocityChange(exitObject().transform().forward() * (Explosion_force + extra));
  rb.reset();
  if (Explosion_force > 0 && sound_ && Sfx_Shoot_Ball) sound_->playOneShot(Sfx_Shoot_Ball, 1);
  if (toyExit) toyExit->PlayAnimationNumber(AnimNunExit);
  tellBall(false);
  stopRoutine(boxRoutine_);
  boxRoutine_ = startRoutine(I_Ball_AddForceExplosion());
}

pl::engine::Routine Hole::I_Ball_AddForceExplosion() {
  // Scaled time: a game pause does not change the time scale, so the box
  // comes back on time even while the table is paused.
  co_await pl::engine::waitSeconds(kBoxOffAfterShot);
  if (Box_Col) Box_Col->setEnabled(true);
  boxRoutine_ = {};
}

const pl::engine::Object& Hole::exitObject() const { return Spawn ? *Spawn : object(); }

pl::Vec3 Hole::exitPosition() const { return exitObject().transform().position(); }

pl::Vec3 Hole::ballPosition() const { return rb->transform().position(); }

void Hole::moveBallTowards(pl::Vec3 to, float maxDistance) {
  rb->teleport(pl::moveTowards(ballPosition(), to, maxDistance));
}

void Hole::tellBall(bool inHole) {
  Ball* ball = tmp_Ball ? tmp_Ball->getComponent<Ball>() : nullptr;
  if (!ball) return;
  if (inHole) ball->OnHole();
  else ball->OutsideHole();
}
