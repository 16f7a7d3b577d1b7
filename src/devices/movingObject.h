#pragma once
// A part that slides along its local x axis between 0 and endPosition (a
// door, a ramp flap): kickout holes drive it on a capture. openDoor() sends
// it to endPosition at speed_Close and closeDoor() back to 0 at speed_Open,
// the names of the original table data. A collider on the part follows it
// and pushes the ball. Carries the tag "AnimatedObject", by which the game
// manager pauses it.

#include "platform/engine/component.h"

class movingObject final : public pl::engine::Component {
 public:
  bool Mode_Pause = false;   ///< frozen by the game pause
  bool b_openDoor = false;   ///< false: heading for endPosition; true: heading for 0
  float endPosition = 1;     ///< scene: local x of the far end
  float currentPos = 0;      ///< local x it is moved to; starts at 0 whatever x the scene gave
  float speed_Open = 1;      ///< scene: units per second towards 0
  float speed_Close = 1;     ///< scene: units per second towards endPosition

  /// b_openDoor = false: slide to endPosition (at speed_Close).
  void openDoor();
  /// b_openDoor = true: slide back to 0 (at speed_Open).
  void closeDoor();
  /// Toggles Mode_Pause; called once when the game pauses and once when it resumes.
  void Pause_Anim();

  void onFrame(float dt) override;
};
