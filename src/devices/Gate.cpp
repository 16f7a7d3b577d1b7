/*
 * Calls Desactivate_Object or Activate_Object on the gate's Target when a ball enters, as
 * b_Trigger_Open selects; without a Target it does nothing.
 */
#include "devices/Gate.h"

#include "devices/Target.h"

PL_REGISTER_COMPONENT(Gate) {
  PL_FIELD(b_Trigger_Open);
  PL_FIELD(obj_Gate);
}

void Gate::onStart() {
  if (obj_Gate) target = obj_Gate->getComponent<Target>();
}

void Gate::onTriggerEnter(const pl::engine::TriggerEvent& e) {
  if (!e.other || !e.other->compareTag("Ball") || !target) return;
  if (b_Trigger_Open) target->Desactivate_Object();
  else target->Activate_Object();
}
