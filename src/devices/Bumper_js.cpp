#include "devices/Bumper_js.h"

#include <algorithm>

#include "devices/Toys.h"
#include "devices/hit_report.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "platform/physics/rigid_body.h"

PL_REGISTER_COMPONENT(Bumper_js) {
  PL_FIELD(index);
  PL_FIELD(Parent_Manager);
  PL_FIELD(functionToCall);
  PL_FIELD(bumperForce);
  PL_FIELD(Sfx_Hit);
  PL_FIELD(Points);
  PL_FIELD(obj_Led);
  PL_FIELD(Toy);
  PL_FIELD(AnimNum);
  PL_FIELD(Toys);
  PL_FIELD(AnimNums);
  PL_MESSAGE(index_info);
}

void Bumper_js::onStart() {
  pl::devices::findGameManager(*this, obj_Game_Manager, gameManager);
  sound_ = getComponent<pl::audio::AudioSource>();
  if (obj_Led) Led_Renderer = obj_Led->getComponent<ChangeSpriteRenderer>();
  if (Toy) toy = Toy->getComponent<::Toys>();
}

int Bumper_js::index_info() { return index; }

void Bumper_js::onContactEnter(const pl::engine::Contact& c) {
  // Damp and kick once per contact point; a collider without a body (a
  // post, a wall) has nothing to kick.
  if (auto* rb = dynamic_cast<pl::physics::RigidBody*>(c.otherBody)) {
    for (const pl::engine::ContactPoint& p : c.points) {
      rb->setVelocity(rb->velocity() * 0.25f);
      rb->addVelocityChange(p.normal * -bumperForce);
    }
  }
  if (Sfx_Hit && sound_) sound_->playOneShot(Sfx_Hit);
  ++hits_;
  pl::devices::sendHitReport(Parent_Manager, functionToCall, index);
  pl::devices::scoreHit(obj_Game_Manager ? gameManager.get() : nullptr, Points);
  if (Led_Renderer) Led_Renderer->Led_On_With_Timer(0);
  if (toy) toy->PlayAnimationNumber(AnimNum);
  // A shorter AnimNums (a scene fault the checks report) plays only the toys it numbers.
  const std::size_t n = std::min(Toys.size(), AnimNums.size());
  for (std::size_t i = 0; i < n; ++i)
    if (Toys[i]) Toys[i]->PlayAnimationNumber(AnimNums[i]);
}
