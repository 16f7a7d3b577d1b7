#include "game/MultiBall.h"

#include "game/Ball.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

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

void MultiBall::onStart() {
  Box = getComponent<pl::physics::BoxCollider>();
  source = getComponent<pl::audio::AudioSource>();
  pivotCam = scene().find("Pivot_Cam");
  if (!Box) {
    pl::log::warn("MultiBall on '", object().path(), "': no BoxCollider on the object; the kicker never catches a ball");
  }
  if (!Spawn) {
    pl::log::warn("MultiBall on '", object().path(), "': Spawn is not set; the kicker never catches a ball");
  }
}

void MultiBall::onContactEnter(const pl::engine::Contact& c) {
  if (!c.other || !c.other->compareTag("Ball") || !Spawn) return;
  // One slot: a second ball that arrives while one is held or waiting for
  // its kick bounces off instead of taking the slot (which would leave the
  // first one frozen at the holding point).
  const bool busy = !b_Part_1 || !b_Part_2;
  if (busy && tmp_Ball && tmp_Ball.get() != c.other) return;
  tmp_Ball = c.other;
  rb = c.other->getComponent<pl::physics::RigidBody>();
  if (!Kickback && rb) {
    rb->setKinematic(true);
    rb->teleport(Spawn->transform().position());
    // A held ball is kinematic because the kicker holds it: the pause must
    // not thaw it (it would drop out of the kicker) and is kept off it.
    if (auto* ball = c.other->getComponent<Ball>()) ball->OnHole();
  }
  b_Part_1 = false;
  if (obj_Led) obj_Led->send("F_ChangeSprite_Off");
  for (const auto& parent : Gestionnaire_Parent)
    if (parent) parent->send(functionToCall, index);
}

void MultiBall::onFrame(float dt) {
  if (Pause) return;
  if (!b_Part_1) {
    tmp_Time = pl::moveTowards(tmp_Time, Time_Part_1, dt);
    if (tmp_Time == Time_Part_1) {
      b_Part_1 = true;
      tmp_Time = 0;
      b_Part_2 = false;
      if (!Kickback) Ball_Respawn();
    }
  }
  if (!b_Part_2) {
    tmp_Time_2 = pl::moveTowards(tmp_Time_2, Time_Part_2, dt);
    if (tmp_Time_2 == Time_Part_2) {
      b_Part_2 = true;
      tmp_Time_2 = 0;
      Ball_AddForceExplosion();
    }
  }
}

void MultiBall::Ball_Respawn() {
  if (!rb) return;
  if (Spawn) rb->teleport(Spawn->transform().position());
  rb->setKinematic(false);
  rb->setVelocity(pl::Vec3::zero());
  if (auto* ball = rb->getComponent<Ball>()) ball->OutsideHole();
}

void MultiBall::Ball_AddForceExplosion() {
  if (rb && Spawn) rb->addVelocityChange(Spawn->transform().forward() * Slingshot_force);
  if (Slingshot_force > 0 && source && s_Shoot_Ball) {
    source->setClip(s_Shoot_Ball);
    source->play();
  }
  if (pivotCam) pivotCam->send("ChangeSmoothTimeInit");
}

void MultiBall::KickBack_MultiOnOff() {
  if (Box) Box->setTrigger(!Box->isTrigger);
}

void MultiBall::F_Pause() { Pause = !Pause; }

void MultiBall::initHole() {
  b_Part_1 = true;
  b_Part_2 = true;
  if (Box) Box->setTrigger(true);
  rb.reset();
}
