/*
 * Contact callbacks pass the touching ball's body to the Spring_Launcher found in onStart, and a
 * null body once contact ends. Objects without the "Ball" tag are ignored.
 */
#include "devices/Plunger_Ball_Detector.h"

#include "devices/Spring_Launcher.h"
#include "platform/engine/log.h"

PL_REGISTER_COMPONENT(Plunger_Ball_Detector) {
  PL_FIELD(obj_Spring);
}

void Plunger_Ball_Detector::onStart() {
  if (obj_Spring) spring_Launcher = obj_Spring->getComponent<Spring_Launcher>();
  if (!spring_Launcher) {
    pl::log::warn("Plunger_Ball_Detector on '", object().path(),
                  "': obj_Spring does not name an object with a Spring_Launcher; the plunger never sees a ball");
  }
}

void Plunger_Ball_Detector::onContactStay(const pl::engine::Contact& c) {
  if (!c.other || !c.other->compareTag("Ball")) return;
  auto* body = c.other->getComponent<pl::physics::RigidBody>();
  if (!body) return;
  rb_Ball = body;
  // Sent again on every stay callback, so a ball still touching after a launch is handed back to
  // the launcher, which had dropped it.
  if (spring_Launcher) spring_Launcher->BallOnPlunger(body);
  Ball_Collision = true;
}

void Plunger_Ball_Detector::onContactExit(const pl::engine::Contact& c) {
  if (!c.other || !c.other->compareTag("Ball")) return;
  rb_Ball.reset();
  // Null also makes the launcher clear Activate and disable its _BoxCollider.
  if (spring_Launcher) spring_Launcher->BallOnPlunger(nullptr);
  Ball_Collision = false;
}
