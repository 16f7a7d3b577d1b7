/*
 * Moves the lane door between local heights -1 and 0 as objects tagged "Ball" pass. b_Exit gives a
 * volume just one of the two moves, so lowering and raising the door takes two volumes.
 */
#include "devices/Door_Spring_Launcher.h"

#include "platform/physics/collider.h"

PL_REGISTER_COMPONENT(Door_Spring_Launcher) {
  PL_FIELD(obj_Door);
  PL_FIELD(b_Exit);
}

namespace {
void setLocalY(pl::engine::Object& o, float y) {
  pl::Vec3 p = o.transform().localPosition();
  p.y = y;
  o.transform().setLocalPosition(p);
}
}  // namespace

void Door_Spring_Launcher::onTriggerEnter(const pl::engine::TriggerEvent& e) {
  if (b_Exit || !e.other || !e.other->compareTag("Ball") || !obj_Door) return;
  setLocalY(*obj_Door, -1);
  // A trigger collider reports overlaps without blocking, so the lowered door cannot stop the
  // ball.
  if (auto* c = obj_Door->getComponent<pl::physics::Collider>()) c->setTrigger(true);
}

void Door_Spring_Launcher::onTriggerExit(const pl::engine::TriggerEvent& e) {
  if (!b_Exit || !e.other || !e.other->compareTag("Ball")) return;
  if (obj_Door) setLocalY(*obj_Door, 0);
  if (auto* c = getComponent<pl::physics::Collider>()) c->setTrigger(false);
}
