/*
 * Once Timer_Led clears the flag, onFrame counts tmp_Time up to Timer, then resets both and
 * darkens the lamp; the equality test needs moveTowards to land exactly on Timer.
 */
#include "lights/LedSwitchOff.h"

#include "lights/ChangeSpriteRenderer.h"
#include "platform/engine/math.h"

PL_REGISTER_COMPONENT(LedSwitchOff) {
  PL_FIELD(Timer);
  PL_MESSAGE(Timer_Led);
}

void LedSwitchOff::onStart() { Led = getComponent<ChangeSpriteRenderer>(); }

void LedSwitchOff::Timer_Led() { b_Led_On_With_Timer = false; }

void LedSwitchOff::onFrame(float dt) {
  if (b_Led_On_With_Timer) return;
  tmp_Time = pl::moveTowards(tmp_Time, Timer, dt);
  if (tmp_Time != Timer) return;
  tmp_Time = 0;
  b_Led_On_With_Timer = true;
  if (Led) Led->F_ChangeSprite_Off();
}
