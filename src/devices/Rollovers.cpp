/*
 * A ball entering the trigger is counted, reported, sounded, scored and answered by a toy
 * animation, through references looked up in onStart. Without a sound source or toy, only that
 * effect is skipped.
 */
#include "devices/Rollovers.h"

#include "devices/Toys.h"
#include "devices/hit_report.h"
#include "game/Manager_Game.h"

PL_REGISTER_COMPONENT(Rollovers) {
  PL_FIELD(index);
  PL_FIELD(Parent_Manager);
  PL_FIELD(functionToCall);
  PL_FIELD(Sfx_Hit);
  PL_FIELD(Points);
  PL_FIELD(Toy);
  PL_FIELD(AnimNum);
  PL_MESSAGE(index_info);
}

void Rollovers::onStart() {
  pl::devices::findGameManager(*this, obj_Game_Manager, gameManager);
  sound_ = getComponent<pl::audio::AudioSource>();
  if (Toy) toy = Toy->getComponent<Toys>();
}

int Rollovers::index_info() { return index; }

void Rollovers::onTriggerEnter(const pl::engine::TriggerEvent& e) {
  if (!e.other || !e.other->compareTag("Ball")) return;
  ++hits_;
  pl::devices::sendHitReport(Parent_Manager, functionToCall, index);
  // A sound still playing is left to finish; a ball entering meanwhile scores without a new one.
  if (sound_ && !sound_->isPlaying() && Sfx_Hit) sound_->playOneShot(Sfx_Hit);
  pl::devices::scoreHit(obj_Game_Manager ? gameManager.get() : nullptr, Points);
  if (toy) toy->PlayAnimationNumber(AnimNum);
}
