#pragma once
// A hinge on an object with a RigidBody: motor, spring and limits, all
// readable and writable every frame.

#include "platform/engine/object.h"
#include "platform/physics/world.h"

namespace pl::physics {

class RigidBody;

/// Scene forms of the hinge settings (field names as table designers write them).
struct JointMotor {
  float targetVelocity = 0;  ///< degrees per second
  float force = 0;
  bool freeSpin = false;
};
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;  ///< degrees
};
struct JointLimits {
  float min = 0;
  float max = 0;
};

class HingeJoint final : public engine::Component {
 public:
  // Scene fields (the values before the joint exists).
  Vec3 anchor;
  Vec3 axis{1, 0, 0};
  engine::Ref<RigidBody> connectedBody;
  bool useMotor = false;
  JointMotor motor;
  bool useSpring = false;
  JointSpring spring;
  bool useLimits = false;
  JointLimits limits;

  JointMotor getMotor() const;
  void setMotor(const JointMotor& m);
  JointSpring getSpring() const;
  void setSpring(const JointSpring& s);
  JointLimits getLimits() const;
  void setLimits(const JointLimits& l);
  bool getUseMotor() const;
  void setUseMotor(bool on);
  bool getUseSpring() const;
  void setUseSpring(bool on);
  bool getUseLimits() const;
  void setUseLimits(bool on);
  /// Current angle in degrees and angular speed in degrees per second.
  float angle() const;
  float velocity() const;

  void onEnable() override;
  void onDisable() override;

 private:
  World* world() const;
  JointId id_;
};

}  // namespace pl::physics
