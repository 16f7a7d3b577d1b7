#pragma once
// The surface the ball rests on at the bottom of the launch lane: tells the
// plunger which ball body rests on it.

#include "platform/engine/object.h"
#include "platform/physics/rigid_body.h"

class Spring_Launcher;

class Plunger_Ball_Detector : public pl::engine::Component {
 public:
  /// Scene field: the plunger object.
  pl::engine::Ref<pl::engine::Object> obj_Spring;
  pl::engine::Ref<Spring_Launcher> spring_Launcher;
  pl::engine::Ref<pl::physics::RigidBody> rb_Ball;
  bool Ball_Collision = false;

  bool ReturnCollision() const { return Ball_Collision; }

  void onStart() override;
  void onContactStay(const pl::engine::Contact& c) override;
  void onContactExit(const pl::engine::Contact& c) override;
};
