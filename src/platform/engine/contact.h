#pragma once
// What a component hears when bodies touch it or cross its trigger volume.
// The physics module fills these; the engine only delivers them.

#include <span>

#include "platform/engine/math.h"

namespace pl::engine {

class Object;
class Component;

/// One point of a contact; the normal points into the receiving object.
struct ContactPoint {
  Vec3 point;
  Vec3 normal;
  float separation = 0;  ///< negative when penetrating
};

/// A touch between the receiver's collider and another one.
struct Contact {
  Object* other = nullptr;             ///< the other object
  Component* otherBody = nullptr;      ///< its rigid body, null for static colliders
  Component* otherCollider = nullptr;  ///< the collider that touched
  Component* collider = nullptr;       ///< the receiver's own collider
  Vec3 relativeVelocity;               ///< other minus receiver, measured before the step
  float impactSpeed = 0;               ///< relativeVelocity length
  std::span<const ContactPoint> points;
};

/// Another collider entering or leaving the receiver's trigger (or the
/// receiver's body entering another object's trigger).
struct TriggerEvent {
  Object* other = nullptr;
  Component* otherCollider = nullptr;
  Component* otherBody = nullptr;
};

}  // namespace pl::engine
