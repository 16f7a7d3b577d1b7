#pragma once
// Placement of an object: local position, rotation and scale relative to its
// parent, with the world placement derived (and cached) from the chain.

#include <cstdint>

#include "platform/engine/math.h"

namespace pl::engine {

class Object;

/// Which frame a rotation or translation is expressed in.
enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  /// Local rotation as Euler degrees (Z, then X, then Y).
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

  /// World position.
  Vec3 position() const;
  void setPosition(Vec3 p);
  /// World rotation.
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  /// World scale, ignoring any shear from rotated non-uniform parents.
  Vec3 lossyScale() const;
  /// Sets world position and rotation together.
  void setPositionAndRotation(Vec3 p, Quat q);

  /// World directions of the local axes.
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  /// Local point → world point.
  Vec3 transformPoint(Vec3 local) const;
  /// World point → local point.
  Vec3 inverseTransformPoint(Vec3 world) const;
  /// Local direction → world direction (rotation only).
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  /// World direction → local direction (rotation only).
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  /// Moves by `delta` in local axes (Self) or world axes.
  void translate(Vec3 delta, Space space = Space::Self);
  /// Rotates by Euler degrees about local axes (Self) or world axes.
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  /// Turns +Z towards a world point with +Y as close to `worldUp` as possible.
  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

  /// Local → world matrix.
  Mat4 localToWorld() const;
  /// World → local matrix.
  Mat4 worldToLocal() const { return localToWorld().inverse(); }
  /// Changes whenever the world placement changes (physics syncs with it).
  std::uint64_t version() const;

 private:
  friend class Object;
  void markDirty();
  void update() const;
  Object& owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::one();
  mutable bool dirty_ = true;
  std::uint64_t version_ = 0;
};

}  // namespace pl::engine
