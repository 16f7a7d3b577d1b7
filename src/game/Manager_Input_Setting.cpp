/*
 * Publishes the input bindings as scene fields and, at start, pushes button mode to the tagged
 * flippers, plungers and missions and to the game manager beside it.
 */
#include "game/Manager_Input_Setting.h"

#include "devices/Flippers.h"
#include "devices/Spring_Launcher.h"
#include "game/Manager_Game.h"
#include "missions/Mission_Start.h"
#include "platform/engine/scene.h"

PL_REGISTER_COMPONENT(Manager_Input_Setting) {
  PL_FIELD(_Input_GetButton);
  PL_FIELD(Flipper_Left);
  PL_FIELD(Flipper_Right);
  PL_FIELD(Plunger);
  PL_FIELD(Pause_Game);
  PL_FIELD(Change_Camera);
  PL_FIELD(Shake_Left);
  PL_FIELD(Shake_Right);
  PL_FIELD(Shake_Up);
}

void Manager_Input_Setting::onStart() {
  // Button mode is only ever switched on here; when the flag is off, each receiver keeps its own
  // setting.
  if (!_Input_GetButton) return;
  for (pl::engine::Object* o : scene().findAllWithTag("Flipper"))
    if (auto* f = o->getComponent<Flippers>()) f->F_InputGetButton();
  if (auto* gm = getComponent<Manager_Game>()) gm->F_InputGetButton();
  for (pl::engine::Object* o : scene().findAllWithTag("Plunger"))
    if (auto* s = o->getComponent<Spring_Launcher>()) s->F_InputGetButton();
  // Missions get the flag written directly; tagged objects without a Mission_Start are skipped.
  for (pl::engine::Object* o : scene().findAllWithTag("Missions"))
    if (auto* m = o->getComponent<Mission_Start>()) m->_GetButton = true;
}
