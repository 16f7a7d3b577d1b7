/*
 * Turns pause, resume and game-pause calls into messages sent on its own object, and passes the
 * game pause directly to the lamp animation player as well. Lamp renderers are looked up at start
 * and again whenever a lamp list is handed over.
 */
#include "missions/Pause_Mission.h"

#include "lights/ChangeSpriteRenderer.h"
#include "lights/Manager_Led_Animation.h"

void Pause_Mission::onStart() {
  collectLamps();
  manager_Led_Animation = getComponent<Manager_Led_Animation>();
}

void Pause_Mission::Init_Obj_Pause_Mission(const std::vector<ObjectRef>& tmp_obj_Led) {
  // The first list wins: once Led is filled, by the scene or an earlier call, a later list is
  // ignored.
  if (Led.empty()) Led = tmp_obj_Led;
  collectLamps();
}

void Pause_Mission::collectLamps() {
  Led_Renderer.clear();
  // An empty entry still adds a null, so Led_Renderer[i] stays matched to Led[i].
  for (const ObjectRef& o : Led) Led_Renderer.emplace_back(o ? o->getComponent<ChangeSpriteRenderer>() : nullptr);
}

void Pause_Mission::Init_led_Mission_In_Progress(const ObjectRef&) {}
void Pause_Mission::Init_led_Part1_In_Progress(const ObjectRef&) {}

void Pause_Mission::Start_Pause_Mission() {
  Pause = true;
  object().send("Pause_Start");
}

void Pause_Mission::Stop_Pause_Mission() {
  Pause = false;
  object().send("Pause_Stop");
}

void Pause_Mission::Pause_Game() {
  // The Pause flag is left alone here; it follows pause mode only.
  if (manager_Led_Animation) manager_Led_Animation->Pause_Anim();
  object().send("Pause_Game_Mission");
}

PL_REGISTER_COMPONENT(Pause_Mission) {
  PL_FIELD(Led);
  PL_MESSAGE(Start_Pause_Mission);
  PL_MESSAGE(Stop_Pause_Mission);
  PL_MESSAGE(Return_Pause);
  PL_MESSAGE(Pause_Game);
}
