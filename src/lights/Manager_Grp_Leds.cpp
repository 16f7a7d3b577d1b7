/*
 * Passes obj_Led to the Manager_Led_Animation beside it, which keeps its own list if it has one;
 * without that player it only warns.
 */
#include "lights/Manager_Grp_Leds.h"

#include "lights/Manager_Led_Animation.h"
#include "platform/engine/log.h"

PL_REGISTER_COMPONENT(Manager_Grp_Leds) { PL_FIELD(obj_Led); }

void Manager_Grp_Leds::onStart() {
  if (auto* player = getComponent<Manager_Led_Animation>()) {
    player->Init_Obj_Led_Animation(obj_Led);
    return;
  }
  pl::log::warn("Manager_Grp_Leds on '", object().path(),
                "': no Manager_Led_Animation on the object; add one or the group's lamps never play");
}
