#pragma once
// Colliders: box, sphere, capsule, cylinder and mesh shapes on an object.
// On an object with a RigidBody (or below one) they move with the body;
// otherwise they follow their object's transform every step.

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/physics/world.h"

namespace pl::physics {

class PhysicsSystem;
class RigidBody;

class Collider : public engine::Component {
 public:
  // Scene fields.
  /// A volume that reports entries instead of colliding.
  bool isTrigger = false;
  /// Offset of the shape in the object's local frame (scaled with it).
  Vec3 center;
  /// < 0: the world's default.
  float friction = -1;
  float restitution = -1;

  /// Switches the trigger flag at run time.
  void setTrigger(bool trigger);
  /// Friction and restitution for contacts that start afterwards.
  void setMaterial(float friction, float restitution);
  /// The body this collider moves with (null for a free collider).
  RigidBody* attachedBody() const { return body_; }
  ColliderId id() const { return id_; }
  /// Rebuilds the world collider (after a shape or layer change).
  void rebuild();
  /// Why this collider cannot be simulated with its fields and its object's
  /// world scale now, with the fix; "" when it can. Such a collider is
  /// logged once and takes part in nothing.
  std::string fault() const;
  /// What of the fields is ignored, with the fix ("" when nothing): the
  /// collider works without it.
  virtual std::string warning() const { return {}; }
  /// What is wrong with friction or restitution ("" when nothing): a value
  /// that is not finite, a friction above 100, a restitution above 1 (every
  /// bounce would gain speed until the ball's position is NaN). Such a value
  /// is replaced by the table's default.
  std::string materialFault() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  /// Fills the shape part of `desc` in the object's local units, `scale` applied.
  virtual void describe(ColliderDesc& desc, Vec3 scale) const = 0;
  /// What is wrong with the type's own size fields, with the fix ("" when nothing).
  virtual std::string fieldFault() const { return {}; }

 private:
  friend class PhysicsSystem;
  friend class RigidBody;
  void build();
  void release();
  PhysicsSystem* system_ = nullptr;
  RigidBody* body_ = nullptr;
  ColliderId id_;
  std::uint64_t syncedVersion_ = 0;
  bool faultLogged_ = false;
};

class BoxCollider final : public Collider {
 public:
  /// Edge lengths in the object's local units.
  Vec3 size = Vec3::one();

 protected:
  void describe(ColliderDesc& desc, Vec3 scale) const override;
  std::string fieldFault() const override;
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

 protected:
  void describe(ColliderDesc& desc, Vec3 scale) const override;
  std::string fieldFault() const override;
};

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  /// End to end, caps included.
  float height = 2;
  /// 0 = X, 1 = Y, 2 = Z.
  int direction = 1;

 protected:
  void describe(ColliderDesc& desc, Vec3 scale) const override;
  std::string fieldFault() const override;
};

class CylinderCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 1;
  /// 0 = X, 1 = Y, 2 = Z.
  int direction = 1;

 protected:
  void describe(ColliderDesc& desc, Vec3 scale) const override;
  std::string fieldFault() const override;
};

class MeshCollider final : public Collider {
 public:
  /// Vertices in the object's local frame.
  std::vector<Vec3> vertices;
  /// Three indices per triangle (ignored when convex).
  std::vector<int> triangles;
  /// Use the convex hull of the vertices (required on moving bodies).
  bool convex = false;

 public:
  std::string warning() const override;

 protected:
  void describe(ColliderDesc& desc, Vec3 scale) const override;
};

}  // namespace pl::physics
