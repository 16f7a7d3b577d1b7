#pragma once
// A rigid body on an object. Its colliders are the Collider components of
// the object and of its descendants that have no body of their own.

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/physics/world.h"

namespace pl::physics {

class Collider;
class PhysicsSystem;

class RigidBody : public engine::Component {
 public:
  // Scene fields.
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  /// Swept collision against everything (the ball).
  bool continuous = false;

  /// Linear velocity in units per second; writing takes effect at once.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  /// Angular velocity in degrees per second.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 v);
  /// Mass-independent velocity change, applied at the next step.
  void addVelocityChange(Vec3 dv);
  /// A body made kinematic keeps its place; made dynamic it starts with the
  /// velocity written next (or at rest).
  void setKinematic(bool kinematic);
  bool kinematic() const { return isKinematic; }
  void setUseGravity(bool on);
  void setMass(float m);
  void setDrag(float linear, float angular);
  /// Moves the body (and its object) at once, without velocity.
  void teleport(Vec3 position, Quat rotation);
  void teleport(Vec3 position) { teleport(position, transform().rotation()); }
  /// Kinematic bodies: where to be at the next step (pushes what it meets).
  void movePosition(Vec3 position, Quat rotation);

  /// What is wrong with the fields, with the fix ("" when nothing): a mass
  /// that is not above 0 (the body then moves as mass 1), drags that are
  /// negative or not finite (then none).
  std::string fault() const;

  /// The world body, created on demand (colliders and joints call it).
  BodyId ensureBody();
  BodyId id() const { return id_; }
  /// Colliders attached to this body tell it so (and when they go).
  void attach(Collider& c);
  void detach(Collider& c);

  void onEnable() override;
  void onDisable() override;
  /// Takes out a body that was made while the component was disabled.
  void onDestroy() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  BodyId id_;
  std::uint64_t userId_ = 0;
  std::uint64_t syncedVersion_ = 0;  // transform version the body last matched
  bool faultLogged_ = false;
  std::vector<Collider*> attached_;
};

}  // namespace pl::physics
