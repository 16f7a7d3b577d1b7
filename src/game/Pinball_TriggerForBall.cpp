/*
 * Resolves the game manager once at start, then passes each object tagged "Ball" that enters the
 * volume to its gamePlay; with no manager found, entries are ignored.
 */
#include "game/Pinball_TriggerForBall.h"

#include "game/Manager_Game.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

PL_REGISTER_COMPONENT(Pinball_TriggerForBall) {
  PL_FIELD(obj_Game_Manager);
}

void Pinball_TriggerForBall::onStart() {
  if (!obj_Game_Manager) obj_Game_Manager = scene().find("Manager_Game");
  if (obj_Game_Manager) gameManager = obj_Game_Manager->getComponent<Manager_Game>();
  if (!gameManager) {
    pl::log::warn("Pinball_TriggerForBall on '", object().path(),
                  "': no Manager_Game found (set obj_Game_Manager or add an object \"Manager_Game\"); "
                  "drained balls are not handed over");
  }
}

void Pinball_TriggerForBall::onTriggerEnter(const pl::engine::TriggerEvent& e) {
  // The tag test keeps other bodies that cross the drain from being handed over as balls.
  if (!e.other || !e.other->compareTag("Ball") || !gameManager) return;
  gameManager->gamePlay(e.other);
}
