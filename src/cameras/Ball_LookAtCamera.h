#pragma once
// Keeps this object's forward axis pointing at the main camera.

#include "platform/engine/object.h"

class Ball_LookAtCamera : public pl::engine::Component {
 public:
  pl::engine::Ref<pl::engine::Object> target;  ///< the object tagged "MainCamera", found at start

  void onStart() override;
  void onFrame(float dt) override;
};
