#pragma once
// A part that turns for ever about its own z axis, 250 degrees per second
// (the spinning decorations of toys).

#include "platform/engine/component.h"

class Rotation final : public pl::engine::Component {
 public:
  void onFrame(float dt) override;
};
