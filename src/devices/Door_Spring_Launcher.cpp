#include "devices/Door_Spring_Launcher.h"

PL_REGISTER_COMPONENT(Door_Spring_Launcher) {
  PL_FIELD(obj_Door);
  PL_FIELD(b_Exit);
}

void Door_Spring_Launcher::onTriggerEnter(const pl::engine::TriggerEvent&) {}
void Door_Spring_Launcher::onTriggerExit(const pl::engine::TriggerEvent&) {}
