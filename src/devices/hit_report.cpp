/*
 * Holds the steps scoring devices share on a hit. A device fills its manager reference through
 * findGameManager beforehand, then reports and scores; scoreHit does nothing for a null manager.
 */
#include "devices/hit_report.h"

#include "game/Manager_Game.h"
#include "platform/engine/scene.h"

namespace pl::devices {

void sendHitReport(const std::vector<engine::Ref<engine::Object>>& receivers, const std::string& message, int index) {
  for (std::size_t i = 0; i < receivers.size(); ++i)
    if (engine::Object* o = receivers[i].get()) o->send(message, index);
}

void scoreHit(Manager_Game* manager, int points) {
  if (!manager) return;
  manager->F_Mode_BONUS_Counter();
  manager->Add_Score(points);
}

// A failed lookup clears whatever the references held before.
void findGameManager(const engine::Component& device, engine::Ref<engine::Object>& object,
                     engine::Ref<Manager_Game>& manager) {
  object = device.scene().find("Manager_Game");
  manager = object ? object->getComponent<Manager_Game>() : nullptr;
}

}  // namespace pl::devices
