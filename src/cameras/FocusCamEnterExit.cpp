/*
 * Passes FocusCam to the follower found on "Pivot_Cam" when an object tagged "Ball" enters; if no
 * follower was found at start, the entry is ignored.
 */
#include "cameras/FocusCamEnterExit.h"

#include "cameras/CameraSmoothFollow.h"
#include "platform/engine/scene.h"

void FocusCamEnterExit::onStart() {
  if (pl::engine::Object* pivot = scene().find("Pivot_Cam")) cam = pivot->getComponent<CameraSmoothFollow>();
}

void FocusCamEnterExit::onTriggerEnter(const pl::engine::TriggerEvent& e) {
  if (!e.other || !e.other->compareTag("Ball")) return;
  if (cam) cam->FocusCam(FocusCam);
}

PL_REGISTER_COMPONENT(FocusCamEnterExit) {
  PL_FIELD(FocusCam);
}
