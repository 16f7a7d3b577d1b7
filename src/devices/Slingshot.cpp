/*
 * Turns a contact's impact speed into a velocity change, then runs the hit's effects through
 * references looked up in onStart. A contact that is too slow or has no rigid body leaves before
 * any of this, so it neither counts nor scores.
 */
#include "devices/Slingshot.h"

#include "devices/Toys.h"
#include "devices/hit_report.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigid_body.h"

PL_REGISTER_COMPONENT(Slingshot) {
  PL_FIELD(index);
  PL_FIELD(Parent_Manager);
  PL_FIELD(functionToCall);
  PL_FIELD(Slingshot_force);
  PL_FIELD(ForceMinimum);
  PL_FIELD(relativeVelocityMax);
  PL_FIELD(Sfx_Hit);
  PL_FIELD(Points);
  PL_FIELD(obj_Led);
  PL_FIELD(obj_Toy);
  PL_FIELD(animNumber);
}

void Slingshot::onStart() {
  pl::devices::findGameManager(*this, obj_Game_Manager, gameManager);
  sound_ = getComponent<pl::audio::AudioSource>();
  if (obj_Led) Led_Renderer = obj_Led->getComponent<ChangeSpriteRenderer>();
  if (obj_Toy) toy = obj_Toy->getComponent<Toys>();
}

void Slingshot::onContactEnter(const pl::engine::Contact& c) {
  // No tag is checked: whatever rigid body hits hard enough is kicked and scores.
  auto* rb = dynamic_cast<pl::physics::RigidBody*>(c.otherBody);
  if (!rb) return;
  const float s = c.impactSpeed;
  if (s <= ForceMinimum) return;
  const pl::Vec3 forward = transform().forward();
  // With force 10 and cap 3, speed 2 halves the ball's velocity and adds 20, while speed 5 keeps
  // the velocity and adds 30. With the default minimum and cap, both 1, each accepted hit takes
  // the capped branch.
  if (s < relativeVelocityMax) {
    rb->setVelocity(rb->velocity() * 0.5f);
    rb->addVelocityChange(forward * (Slingshot_force * s));
  } else {
    rb->addVelocityChange(forward * (Slingshot_force * relativeVelocityMax));
  }
  if (Sfx_Hit && sound_) sound_->playOneShot(Sfx_Hit);
  ++hits_;
  pl::devices::sendHitReport(Parent_Manager, functionToCall, index);
  pl::devices::scoreHit(obj_Game_Manager ? gameManager.get() : nullptr, Points);
  if (Led_Renderer) Led_Renderer->Led_On_With_Timer(0.2f);
  if (toy) toy->PlayAnimationNumber(animNumber);
}
