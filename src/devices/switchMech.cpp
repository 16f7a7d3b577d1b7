/*
 * Turns a ball's contact into a hit report, a sound and a score, in that order, using the game
 * manager and audio source looked up in onStart.
 */
#include "devices/switchMech.h"

#include "devices/hit_report.h"
#include "game/Manager_Game.h"
#include "platform/physics/physics_system.h"

PL_REGISTER_COMPONENT(switchMech) {
  PL_FIELD(index);
  PL_FIELD(Parent_Manager);
  PL_FIELD(functionToCall);
  PL_FIELD(Sfx_Hit);
  PL_FIELD(Points);
  PL_MESSAGE(index_info);
}

int switchMech::index_info() { return index; }

void switchMech::onCreate() { pl::physics::physicsOf(*this).ignoreLayerCollision(8, 12); }

void switchMech::onStart() {
  pl::devices::findGameManager(*this, obj_Game_Manager, gameManager);
  sound_ = getComponent<pl::audio::AudioSource>();
}

void switchMech::onContactEnter(const pl::engine::Contact& c) {
  if (!c.other || !c.other->compareTag("Ball")) return;
  ++hits_;
  pl::devices::sendHitReport(Parent_Manager, functionToCall, index);
  // While the source is still playing no new sound starts, so quick repeated touches each report
  // and score but do not pile up sounds.
  if (sound_ && !sound_->isPlaying() && Sfx_Hit) sound_->playOneShot(Sfx_Hit, 1);
  pl::devices::scoreHit(obj_Game_Manager ? gameManager.get() : nullptr, Points);
}
