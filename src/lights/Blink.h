#pragma once
// The blink clock, on the game manager's object: a phase that changes every
// Blink_Time_ms seconds of scaled frame time. At each change it shows the
// lamps tagged "Blink" at start (lamps whose b_Blinking was set in the scene)
// dark or lit again; a lamp blinks only while it is lit and its b_Blinking is
// set, so lamp group players take their lamps out of blinking while a
// pattern runs. The game manager pauses it with the game.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class ChangeSpriteRenderer;

class Blink final : public pl::engine::Component {
 public:
  float Blink_Time_ms = 0.2f;                 ///< scene: half-period in seconds (times the time scale at start)
  float Timer = 0;                            ///< clock, between 0 and Blink_Time_ms
  float target = 0;                           ///< 0 or Blink_Time_ms: where the clock runs to
  std::vector<pl::engine::Ref<ChangeSpriteRenderer>> changeSpriteRenderer;  ///< lamps tagged "Blink" at start
  bool b_Blink = false;                       ///< at least one such lamp: the clock runs
  float TimeScale = 0;                        ///< time scale read at start
  bool b_Pause_Blinking = false;              ///< clock paused

  /// Toggles the pause of the clock (the game manager, once per pause toggle).
  void Pause_Blinking();

  void onStart() override;
  void onFrame(float dt) override;
};
