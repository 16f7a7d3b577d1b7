/*
 * Resolves the game manager once at start and, at each ball entry, writes b_Enable into its
 * MobileNudge flag.
 */
#include "game/Tilt_TriggerPreventBugTilt.h"

#include "game/Manager_Game.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

PL_REGISTER_COMPONENT(Tilt_TriggerPreventBugTilt) {
  PL_FIELD(obj_Game_Manager);
  PL_FIELD(b_Enable);
}

void Tilt_TriggerPreventBugTilt::onStart() {
  if (!obj_Game_Manager) obj_Game_Manager = scene().find("Manager_Game");
  if (obj_Game_Manager) gameManager = obj_Game_Manager->getComponent<Manager_Game>();
  if (!gameManager) {
    pl::log::warn("Tilt_TriggerPreventBugTilt on '", object().path(),
                  "': no Manager_Game found (set obj_Game_Manager or add an object \"Manager_Game\"); "
                  "touch nudging is not switched here");
  }
}

void Tilt_TriggerPreventBugTilt::onTriggerEnter(const pl::engine::TriggerEvent& e) {
  if (!e.other || !e.other->compareTag("Ball") || !gameManager) return;
  // The value is assigned, not toggled, so a second ball changes nothing, and no exit handler here
  // restores the flag when the ball leaves.
  gameManager->MobileNudge = b_Enable;
}
