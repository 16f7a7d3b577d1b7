#pragma once
// A toy's eye that follows the ball while it is in the lower part of the
// table (local z below followBelowZ) and looks at a fixed point when it is
// told not to follow.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class Toy_Skull_Eye_LookAt_Ball final : public pl::engine::Component {
 public:
  bool b_follow = true;                                 ///< scene: follow the ball
  pl::engine::Ref<pl::engine::Object> Ball;             ///< the followed ball
  pl::engine::Ref<pl::engine::Object> target_Fixed;     ///< scene: looked at when not following
  /// Scene: the eye follows while the ball's local z is below this (−13.3
  /// on the table this toy was made for; a table sets its own).
  float followBelowZ = -13.3f;

  void onFrame(float dt) override;
};
