#pragma once
// The physics world: rigid bodies, colliders (solid or trigger), hinge
// joints, contacts, triggers and ray casts. Its operations map one-to-one
// onto the engine's physics components; the component layer keeps the
// handles and forwards each object's userId. Units: lengths in scene units,
// angles in degrees, angular speeds in degrees per second, times in seconds.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"

namespace pl::physics {

/// Generation-checked handle; a destroyed target's handle reads as invalid.
template <class Tag>
struct Handle {
  std::uint32_t index = 0;       ///< slot in the world's table
  std::uint32_t generation = 0;  ///< 0 means "no target"
  /// True when the handle was ever given out (not that the target still lives).
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const Handle&) const = default;
};
using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using JointId = Handle<struct JointTag>;

/// Number of collision layers.
inline constexpr int kLayerCount = 32;

/// Global settings; apply with World::setSettings at any time.
struct Settings {
  float fixedStep = 0.002f;          ///< step length in seconds (the frame loop passes it to step())
  Vec3 gravity{0, -9.81f, 0};        ///< units per second squared
  float bounceThreshold = 2.0f;      ///< relative normal speed below which nothing bounces
  float sleepThreshold = 0.005f;     ///< mass-normalised kinetic energy below which a body rests
  float contactOffset = 0.01f;       ///< distance at which contacts start to be generated
  int solverIterations = 6;          ///< solver iterations per step
  float defaultFriction = 0.6f;      ///< friction of colliders that set none
  float defaultRestitution = 0.0f;   ///< restitution of colliders that set none
  float defaultMargin = 0.0005f;     ///< collision margin of shapes that set none
};

/// Shape of a collider.
enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Cylinder, ConvexHull, TriangleMesh };
/// Local axis of a capsule or cylinder.
enum class Axis : std::uint8_t { X, Y, Z };

/// Everything a collider is created from.
struct ColliderDesc {
  ShapeType shape = ShapeType::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};   ///< box
  float radius = 0.5f;                  ///< sphere, capsule, cylinder
  float height = 2.0f;                  ///< capsule (end to end, caps included), cylinder
  Axis axis = Axis::Y;                  ///< capsule, cylinder
  std::vector<Vec3> points;             ///< convex hull points or mesh vertices (local)
  std::vector<std::uint32_t> indices;   ///< triangle mesh: three per triangle
  Vec3 center;                          ///< offset within the owner (body or posed object)
  Quat rotation;                        ///< rotation within the owner
  Vec3 ownerPosition;                   ///< free colliders: the owner's pose at creation
  Quat ownerRotation;
  bool trigger = false;                 ///< a volume that reports entries instead of colliding
  bool enabled = true;                  ///< a disabled collider takes part in nothing
  int layer = 0;                        ///< 0..31
  float friction = -1;                  ///< < 0: Settings::defaultFriction
  float restitution = -1;               ///< < 0: Settings::defaultRestitution
  float margin = -1;                    ///< < 0: Settings::defaultMargin
  std::uint64_t userId = 0;             ///< the component layer's id of the collider
};

/// Everything a rigid body is created from.
struct BodyDesc {
  Vec3 position;
  Quat rotation;
  float mass = 1;               ///< > 0
  float drag = 0;               ///< linear: v ×= 1 / (1 + drag × dt) each step
  float angularDrag = 0.05f;    ///< the same for angular velocity
  bool useGravity = true;
  bool kinematic = false;       ///< moved by its owner, not by forces
  bool continuous = false;      ///< swept collision (for the ball; sphere bodies only)
  std::uint64_t userId = 0;     ///< the component layer's id of the body
};

/// Hinge motor: drives towards a target speed with at most `force` torque.
struct HingeMotor {
  float targetVelocity = 0;  ///< degrees per second
  float force = 0;           ///< maximum torque
  bool freeSpin = false;     ///< the motor only accelerates, never brakes
};
/// Hinge spring: torque = −spring × (angle − target) − damper × speed (radians inside).
struct HingeSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;  ///< degrees
};
/// Hinge limits in degrees; the bat stops dead at them.
struct HingeLimits {
  float min = 0;
  float max = 0;
};
/// Everything a hinge joint is created from. Anchor and axis are in the
/// body's local frame at creation; that pose is angle 0.
struct HingeDesc {
  BodyId body;
  BodyId connectedBody;  ///< empty: hinged to the world
  Vec3 anchor;
  Vec3 axis{1, 0, 0};
  HingeMotor motor;
  HingeSpring spring;
  HingeLimits limits;
  bool useMotor = false;
  bool useSpring = false;
  bool useLimits = false;
};

/// Phase of a contact or trigger report.
enum class Phase : std::uint8_t { Enter, Stay, Exit };

/// One contact point; `normal` points into the collider the point is read for.
struct ContactPoint {
  Vec3 point;
  Vec3 normal;
  float separation = 0;  ///< negative when penetrating
};

/// A touch between two colliders during the last step (reported once per pair).
struct ContactEvent {
  Phase phase = Phase::Enter;
  ColliderId a, b;         ///< a < b by slot index
  BodyId bodyA, bodyB;     ///< empty for colliders without a body
  Vec3 relativeVelocity;   ///< b minus a at the first point, measured before the step
  float impactSpeed = 0;   ///< relativeVelocity length
  std::uint32_t firstPoint = 0, pointCount = 0;  ///< range in World::contactPoints(); normals into a
};

/// A collider entering or leaving a trigger during the last step.
struct TriggerEvent {
  Phase phase = Phase::Enter;  ///< Enter or Exit
  ColliderId trigger, other;
  BodyId triggerBody, otherBody;
};

/// Nearest ray hit.
struct RayHit {
  ColliderId collider;
  BodyId body;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

/// The physics world. Not copyable; single-threaded.
class World {
 public:
  explicit World(const Settings& settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Current settings.
  const Settings& settings() const;
  /// Replaces the settings; takes effect at the next step. A value out of its
  /// range (settings_check.h) is logged and the previous one kept.
  void setSettings(const Settings& settings);
  /// Enables or disables contacts and triggers between two layers (symmetric).
  void setLayerCollision(int layerA, int layerB, bool collide);
  /// True when the two layers collide (all pairs do by default).
  bool layerCollision(int layerA, int layerB) const;
  /// Mask of the layers that `layer` collides with, for ray casts "as" that layer.
  std::uint32_t layerMask(int layer) const;

  /// Advances the world by `dt` seconds: pending velocity changes, hinge
  /// drives, swept collision of continuous bodies, the solver, then this
  /// step's contact and trigger reports (which replace the previous ones).
  void step(float dt);

  // ---- bodies ----
  /// Creates a body without colliders.
  BodyId createBody(const BodyDesc& desc);
  /// Destroys the body, its colliders and its joints. Unknown ids are ignored.
  void destroyBody(BodyId body);
  /// True while the body exists.
  bool exists(BodyId body) const;
  std::uint64_t userId(BodyId body) const;
  /// Pose after the last step (or the last teleport).
  Vec3 position(BodyId body) const;
  Quat rotation(BodyId body) const;
  /// Moves the body at once, with no velocity from the jump.
  void teleport(BodyId body, Vec3 position, Quat rotation);
  /// Kinematic bodies: the pose to reach at the next step; contacts get the implied velocity.
  void movePose(BodyId body, Vec3 position, Quat rotation);
  /// Linear velocity in units per second; writing takes effect at once.
  Vec3 velocity(BodyId body) const;
  void setVelocity(BodyId body, Vec3 velocity);
  /// Angular velocity in degrees per second; writing takes effect at once.
  Vec3 angularVelocity(BodyId body) const;
  void setAngularVelocity(BodyId body, Vec3 degreesPerSecond);
  /// Adds a mass-independent velocity change, applied at the next step.
  void addVelocityChange(BodyId body, Vec3 deltaVelocity);
  /// A body made kinematic keeps its place and stops; one made dynamic
  /// starts at rest until a velocity is written.
  void setKinematic(BodyId body, bool kinematic);
  bool kinematic(BodyId body) const;
  void setMass(BodyId body, float mass);
  float mass(BodyId body) const;
  void setDrag(BodyId body, float drag, float angularDrag);
  void setUseGravity(BodyId body, bool useGravity);
  void setContinuous(BodyId body, bool continuous);

  // ---- colliders ----
  /// Creates a collider on `body`, or a free one (empty body) that follows setPose.
  /// A shape that shapeFault() refuses is logged and gives an empty id.
  ColliderId createCollider(BodyId body, const ColliderDesc& desc);
  /// Destroys the collider (reports an exit for its contacts at the next step).
  void destroyCollider(ColliderId collider);
  bool exists(ColliderId collider) const;
  std::uint64_t userId(ColliderId collider) const;
  /// The body the collider belongs to (empty for a free collider).
  BodyId body(ColliderId collider) const;
  /// Free colliders: the owner's world pose, written every step; a change
  /// moves the collider kinematically (it pushes what it meets).
  void setPose(ColliderId collider, Vec3 position, Quat rotation);
  /// Free colliders: moves at once, with no velocity from the jump.
  void teleport(ColliderId collider, Vec3 position, Quat rotation);
  void setEnabled(ColliderId collider, bool enabled);
  bool enabled(ColliderId collider) const;
  void setTrigger(ColliderId collider, bool trigger);
  bool trigger(ColliderId collider) const;
  void setLayer(ColliderId collider, int layer);
  int layer(ColliderId collider) const;
  /// Friction and restitution, used by contacts that start afterwards.
  void setMaterial(ColliderId collider, float friction, float restitution);

  // ---- hinge joints ----
  /// Hinges `desc.body` (which the joint then drives) to the world or another body.
  JointId createHinge(const HingeDesc& desc);
  void destroyJoint(JointId joint);
  bool exists(JointId joint) const;
  HingeMotor motor(JointId joint) const;
  void setMotor(JointId joint, const HingeMotor& motor);
  HingeSpring spring(JointId joint) const;
  void setSpring(JointId joint, const HingeSpring& spring);
  HingeLimits limits(JointId joint) const;
  void setLimits(JointId joint, const HingeLimits& limits);
  bool useMotor(JointId joint) const;
  void setUseMotor(JointId joint, bool on);
  bool useSpring(JointId joint) const;
  void setUseSpring(JointId joint, bool on);
  bool useLimits(JointId joint) const;
  void setUseLimits(JointId joint, bool on);
  /// Current angle in degrees, in (−180, 180].
  float angle(JointId joint) const;
  /// Current angular speed about the axis in degrees per second.
  float angularSpeed(JointId joint) const;

  // ---- queries and reports ----
  /// Nearest non-trigger hit within `maxDistance` on a layer in `layerMask`;
  /// colliders that contain the origin are skipped.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
               std::uint32_t layerMask = 0xffffffffu) const;
  /// Contact reports of the last step, sorted by collider pair.
  const std::vector<ContactEvent>& contactEvents() const;
  /// Points of the contact reports (normals into ContactEvent::a).
  const std::vector<ContactPoint>& contactPoints() const;
  /// Point `i` of `event` as seen by `receiver` (a or b): normal into the receiver.
  ContactPoint pointFor(const ContactEvent& event, std::uint32_t i, ColliderId receiver) const;
  /// Trigger reports of the last step, sorted by pair.
  const std::vector<TriggerEvent>& triggerEvents() const;

  /// The inside (world_impl.h; only the physics module's own files see it).
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pl::physics
