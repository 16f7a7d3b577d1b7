/*
 * Every frame this turns the object to face the target looked up once at start.
 */
#include "cameras/Ball_LookAtCamera.h"

#include "platform/engine/scene.h"

void Ball_LookAtCamera::onStart() { target = scene().findWithTag("MainCamera"); }

void Ball_LookAtCamera::onFrame(float) {
  if (target) transform().lookAt(target->transform().position());
}

PL_REGISTER_COMPONENT(Ball_LookAtCamera) {}
