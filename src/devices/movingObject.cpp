/*
 * Each frame steps currentPos towards the end that b_openDoor selects and writes it to local x,
 * leaving y and z alone; the messages just flip flags for the next onFrame to read.
 */
#include "devices/movingObject.h"

#include "platform/engine/math.h"
#include "platform/engine/transform.h"

PL_REGISTER_COMPONENT(movingObject) {
  PL_FIELD(b_openDoor);
  PL_FIELD(endPosition);
  PL_FIELD(speed_Open);
  PL_FIELD(speed_Close);
  PL_MESSAGE(openDoor);
  PL_MESSAGE(closeDoor);
  PL_MESSAGE(Pause_Anim);
}

void movingObject::openDoor() { b_openDoor = false; }

void movingObject::closeDoor() { b_openDoor = true; }

void movingObject::Pause_Anim() { Mode_Pause = !Mode_Pause; }

void movingObject::onFrame(float dt) {
  if (Mode_Pause) return;
  pl::Vec3 p = transform().localPosition();
  // The exact comparisons stop the motion only if moveTowards lands on its target instead of
  // passing it.
  if (!b_openDoor && p.x != endPosition) {
    currentPos = pl::moveTowards(currentPos, endPosition, speed_Close * dt);
  } else if (b_openDoor && p.x != 0) {
    currentPos = pl::moveTowards(currentPos, 0, speed_Open * dt);
  } else {
    return;
  }
  p.x = currentPos;
  transform().setLocalPosition(p);
}
