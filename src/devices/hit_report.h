#pragma once
// What every scoring device does on a hit: the hit report to its mission
// objects (the named message functionToCall with the device's index), then
// one bonus hit and the device's points on the game manager. The report
// goes first, so a mission step is complete before the device scores.

#include <string>
#include <vector>

#include "platform/engine/object.h"

class Manager_Game;

namespace pl::devices {

/// Sends `message` with `index` to every object of `receivers`, in order (empty entries skipped).
void sendHitReport(const std::vector<engine::Ref<engine::Object>>& receivers, const std::string& message, int index);

/// F_Mode_BONUS_Counter() then Add_Score(points), when the table has a game manager.
void scoreHit(Manager_Game* manager, int points);

/// The object "Manager_Game" and its game manager (either may be empty).
void findGameManager(const engine::Component& device, engine::Ref<engine::Object>& object,
                     engine::Ref<Manager_Game>& manager);

}  // namespace pl::devices
