#include "devices/Plunger_Ball_Detector.h"

#include "devices/Spring_Launcher.h"

PL_REGISTER_COMPONENT(Plunger_Ball_Detector) {
  PL_FIELD(obj_Spring);
}

void Plunger_Ball_Detector::onStart() {}
void Plunger_Ball_Detector::onContactStay(const pl::engine::Contact&) {}
void Plunger_Ball_Detector::onContactExit(const pl::engine::Contact&) {}
