#pragma once
// Switches the lamp on the same object off a fixed time after a timed flash
// (the flash of a bumper or slingshot hit). A second flash while one is
// being timed does not restart the time.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class ChangeSpriteRenderer;

class LedSwitchOff final : public pl::engine::Component {
 public:
  pl::engine::Ref<ChangeSpriteRenderer> Led;  ///< the lamp on the same object (looked up at first enable)
  float tmp_Time = 0;                         ///< scaled seconds of the running flash
  float Timer = 0.2f;                         ///< scene: on-time of a flash, seconds
  bool b_Led_On_With_Timer = true;            ///< true while no flash is being timed

  /// Starts timing a flash (tmp_Time is not reset).
  void Timer_Led();

  void onStart() override;
  void onFrame(float dt) override;
};
