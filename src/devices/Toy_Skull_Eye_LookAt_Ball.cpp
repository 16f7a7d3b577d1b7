/*
 * Turns the object toward a held ball while that ball is below the z limit, and looks for another
 * one otherwise.
 */
#include "devices/Toy_Skull_Eye_LookAt_Ball.h"

#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

PL_REGISTER_COMPONENT(Toy_Skull_Eye_LookAt_Ball) {
  PL_FIELD(b_follow);
  PL_FIELD(target_Fixed);
  PL_FIELD(followBelowZ);
}

void Toy_Skull_Eye_LookAt_Ball::onFrame(float) {
  if (!b_follow) {
    if (target_Fixed) transform().lookAt(target_Fixed->transform().position());
    return;
  }
  if (Ball && Ball->transform().localPosition().z < followBelowZ) {
    transform().lookAt(Ball->transform().position());
    return;
  }
  // With no match the old ball stays held.
  if (pl::engine::Object* b = scene().findWithTag("Ball")) Ball = b;
}
