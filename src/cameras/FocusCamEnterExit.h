#pragma once
// A trigger volume of a focus zone: a ball entering it asks the camera pivot
// for that zone's focus view (FocusCam = its number in the pivot's focusCams),
// or, with FocusCam = -1 at the zone's exit, for the view from before.

#include "platform/engine/object.h"

class CameraSmoothFollow;

class FocusCamEnterExit : public pl::engine::Component {
 public:
  pl::engine::Ref<CameraSmoothFollow> cam;  ///< the pivot's follower, found at start
  int FocusCam = 0;                         ///< scene: focus zone number, or -1 to leave

  void onStart() override;
  void onTriggerEnter(const pl::engine::TriggerEvent& e) override;
};
