#pragma once
// A group of interface objects faded and switched together: its alpha
// multiplies down the tree, and a non-interactable or non-blocking group
// makes every control below it so too.

#include "platform/engine/object.h"

namespace pl::ui {

/// Scene type "PanelGroup".
class PanelGroup final : public engine::Component {
 public:
  // Scene fields.
  float alpha = 1;            ///< 0 transparent … 1 opaque, times the groups above
  bool interactable = true;   ///< false: the controls below take no presses or selection
  bool blocksInput = true;    ///< false: pointers pass through everything below

  float getAlpha() const { return alpha; }
  /// Sets the alpha, clamped to 0..1.
  void setAlpha(float a);
  void setInteractable(bool on) { interactable = on; }
  void setBlocksInput(bool on) { blocksInput = on; }
  /// Moves alpha to `target` over `seconds` (unscaled time unless realTime is false), replacing the
  /// previous fade of this group (see fade.h).
  engine::RoutineHandle fadeTo(float target, float seconds, bool realTime = true);
  /// Stops a running fade, leaving alpha where it is.
  void stopFade();
  /// A fade is running.
  bool fading() const;

 private:
  engine::RoutineHandle fade_;
};

}  // namespace pl::ui
