#include "devices/Target.h"

#include "devices/Toys.h"
#include "devices/hit_report.h"
#include "game/Manager_Game.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

PL_REGISTER_COMPONENT(Target) {
  PL_FIELD(b_Drop_Target);
  PL_FIELD(index);
  PL_FIELD(Parent_Manager);
  PL_FIELD(functionToCall);
  PL_FIELD(MinMagnitude);
  PL_FIELD(ActivatePosY);
  PL_FIELD(DesactivatePosY);
  PL_FIELD(MoveSpeed);
  PL_FIELD(Sfx_Hit);
  PL_FIELD(Sfx_ActivateDesactivate);
  PL_FIELD(volume_Deactivate);
  PL_FIELD(volume_Activate);
  PL_FIELD(Points);
  PL_FIELD(Toy);
  PL_FIELD(AnimNum);
  PL_MESSAGE(Activate_Object);
  PL_MESSAGE(Desactivate_Object);
  PL_MESSAGE(index_info);
}

void Target::onStart() {
  // The target starts where the scene put it: up at ActivatePosY, otherwise
  // it counts as down (and any other y moves down at the first move).
  target = transform().localPosition().y == ActivatePosY ? ActivatePosY : DesactivatePosY;
  pl::devices::findGameManager(*this, obj_Game_Manager, gameManager);
  sound_ = getComponent<pl::audio::AudioSource>();
  if (Toy) toy = Toy->getComponent<Toys>();
}

void Target::moveTo(float y, bool soundWhenFrom, float fromY, float volume) {
  if (sound_ && !sound_->isPlaying() && Sfx_ActivateDesactivate && soundWhenFrom && target == fromY)
    sound_->playOneShot(Sfx_ActivateDesactivate, volume);
  target = y;
  b_MoveObject = true;
}

void Target::Activate_Object() { moveTo(ActivatePosY, true, DesactivatePosY, volume_Activate); }

void Target::Desactivate_Object() { moveTo(DesactivatePosY, true, ActivatePosY, volume_Deactivate); }

int Target::index_info() { return index; }

void Target::onFrame(float dt) {
  if (!b_MoveObject) return;
  pl::Vec3 p = transform().localPosition();
  p.y = pl::moveTowards(p.y, target, MoveSpeed * dt);
  transform().setLocalPosition(p);
  if (p.y == target) b_MoveObject = false;
}

void Target::onContactEnter(const pl::engine::Contact& c) {
  if (c.impactSpeed <= MinMagnitude || b_MoveObject) return;
  // The target drops before it reports, so a mission that counts the hit
  // sees it down (and may raise the bank at once).
  if (b_Drop_Target) Desactivate_Object();
  ++hits_;
  pl::devices::sendHitReport(Parent_Manager, functionToCall, index);
  if (sound_ && !sound_->isPlaying() && Sfx_Hit) sound_->playOneShot(Sfx_Hit, 1);
  pl::devices::scoreHit(obj_Game_Manager ? gameManager.get() : nullptr, Points);
  if (toy) toy->PlayAnimationNumber(AnimNum);
}
