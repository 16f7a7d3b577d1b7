#pragma once
// Fades: move a panel group's alpha to a value over a time, as a routine of
// the group's component (it stops when the group's object is deactivated or
// destroyed). Unscaled time by default, so fades run while the game is paused.

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace pl::ui {

class PanelGroup;

/// The routine body: alpha moves linearly from its current value to `target` over `seconds`
/// (0 or less: at once) and ends exactly on the target.
engine::Routine fadeRoutine(PanelGroup& group, float target, float seconds, bool realTime = true);
/// Starts a fade on the group, stopping the group's previous fade; returns its handle.
engine::RoutineHandle fadeTo(PanelGroup& group, float target, float seconds, bool realTime = true);

/// Scene type "PanelFade": fades the PanelGroup on its object when enabled (or on "Play").
class PanelFade final : public engine::Component {
 public:
  // Scene fields.
  float from = 0;            ///< alpha set when the fade starts (negative: start from the current alpha)
  float to = 1;              ///< alpha reached at the end
  float seconds = 0.5f;      ///< length of the fade (unscaled time)
  float delay = 0;           ///< unscaled seconds before it starts
  bool playOnEnable = true;  ///< fade each time the object is enabled

  /// Starts the fade now (message "Play").
  void Play();
  void onEnable() override;

 private:
  engine::Routine run();
};

}  // namespace pl::ui
