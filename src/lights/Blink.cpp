/*
 * Runs a clock back and forth between 0 and Blink_Time_ms and switches the collected lamps at each
 * end. The lamps are gathered once in onStart, so one tagged later does not join.
 */
#include "lights/Blink.h"

#include "lights/ChangeSpriteRenderer.h"
#include "platform/engine/math.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

PL_REGISTER_COMPONENT(Blink) {
  PL_FIELD(Blink_Time_ms);
  PL_MESSAGE(Pause_Blinking);
}

void Blink::onStart() {
  TimeScale = time().timeScale;
  // A scene value of 0.2 at time scale 0.5 becomes 0.1.
  Blink_Time_ms = Blink_Time_ms * TimeScale;
  changeSpriteRenderer.clear();
  for (pl::engine::Object* o : scene().findAllWithTag("Blink"))
    changeSpriteRenderer.emplace_back(o->getComponent<ChangeSpriteRenderer>());
  b_Blink = !changeSpriteRenderer.empty();
}

void Blink::Pause_Blinking() { b_Pause_Blinking = !b_Pause_Blinking; }

void Blink::onFrame(float dt) {
  if (!b_Blink || b_Pause_Blinking) return;
  Timer = pl::moveTowards(Timer, target, dt);
  // moveTowards lands exactly on its target, so comparing floats works here.
  if (Timer != target) return;
  if (target == Blink_Time_ms) target = 0;
  else if (target == 0) target = Blink_Time_ms;
  // Lit half while the clock runs up, dark half while it runs down (the
  // first frame starts a lit half).
  const bool lit = target == Blink_Time_ms;
  for (const auto& lamp : changeSpriteRenderer) {
    // A tagged object without a ChangeSpriteRenderer leaves an empty entry.
    if (!lamp) continue;
    if (lit) lamp->F_ChangeSprite_On_Blink();
    else lamp->F_ChangeSprite_Off_Blink();
  }
}
