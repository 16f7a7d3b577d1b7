/*
 * A hit is counted on leaving the trigger, so a body resting inside scores nothing until it goes.
 * The report, sound and score then follow in one call.
 */
#include "devices/Spinner_LapCounter.h"

#include "devices/hit_report.h"
#include "game/Manager_Game.h"

PL_REGISTER_COMPONENT(Spinner_LapCounter) {
  PL_FIELD(index);
  PL_FIELD(Parent_Manager);
  PL_FIELD(functionToCall);
  PL_FIELD(Sfx_Rotation);
  PL_FIELD(Points);
  PL_MESSAGE(index_info);
}

void Spinner_LapCounter::onStart() {
  pl::devices::findGameManager(*this, obj_Game_Manager, gameManager);
  sound_ = getComponent<pl::audio::AudioSource>();
}

int Spinner_LapCounter::index_info() { return index; }

void Spinner_LapCounter::onTriggerExit(const pl::engine::TriggerEvent&) {
  ++hits_;
  pl::devices::sendHitReport(Parent_Manager, functionToCall, index);
  // No isPlaying test here, so quick turns each start their sound.
  if (Sfx_Rotation && sound_) sound_->playOneShot(Sfx_Rotation);
  pl::devices::scoreHit(obj_Game_Manager ? gameManager.get() : nullptr, Points);
}
