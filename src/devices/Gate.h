#pragma once
// A trigger volume in a lane that drops (or raises) a gate as the ball
// passes. The gate is a Target used as a moving barrier: its own movement
// and sounds do the rest.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class Target;

class Gate final : public pl::engine::Component {
 public:
  bool b_Trigger_Open = true;                   ///< scene: a passing ball drops the gate (false: raises it)
  pl::engine::Ref<pl::engine::Object> obj_Gate; ///< scene: the gate object, carrying a Target
  pl::engine::Ref<Target> target;               ///< its Target (taken at first enable)

  void onStart() override;
  void onTriggerEnter(const pl::engine::TriggerEvent& e) override;
};
