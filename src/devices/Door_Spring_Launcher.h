#pragma once
// A trigger volume at the lane exit that lowers or raises the lane door as
// the ball passes.

#include "platform/engine/object.h"

class Door_Spring_Launcher : public pl::engine::Component {
 public:
  /// Scene field: the door object.
  pl::engine::Ref<pl::engine::Object> obj_Door;
  /// Scene field: true reacts to the ball leaving the volume, false to it entering.
  bool b_Exit = true;

  void onTriggerEnter(const pl::engine::TriggerEvent& e) override;
  void onTriggerExit(const pl::engine::TriggerEvent& e) override;
};
