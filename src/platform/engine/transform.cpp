/*
 * Stores each object's local placement and derives the world placement from it on demand. Every
 * setter ends by marking the whole subtree dirty, and world reads first run update(), which
 * refreshes dirty ancestors before the object itself. World setters convert their argument into
 * the parent's frame, so only local values are ever the source.
 */
#include "platform/engine/transform.h"

#include "platform/engine/object.h"

namespace pl::engine {

void Transform::markDirty() {
  // Recurses even if already dirty, so that two writes with no read between them still raise
  // version_ twice here and in each descendant.
  dirty_ = true;
  ++version_;
  for (Object* c : owner_.children()) c->transform().markDirty();
}

void Transform::update() const {
  if (!dirty_) return;
  if (const Object* p = owner_.parent()) {
    const Transform& pt = p->transform();
    // The parent's cached world members are read directly below, so they must be fresh first.
    pt.update();
    worldRotation_ = (pt.worldRotation_ * localRotation_).normalized();
    // Scale, then rotate, then offset: an unrotated parent at x = 10 with scale 2 puts local x = 1
    // at world x = 12.
    worldPosition_ = pt.worldPosition_ + pt.worldRotation_ * scaled(pt.worldScale_, localPosition_);
    worldScale_ = scaled(pt.worldScale_, localScale_);
  } else {
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

std::uint64_t Transform::version() const { return version_; }

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  markDirty();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
}

Vec3 Transform::position() const {
  update();
  return worldPosition_;
}
Quat Transform::rotation() const {
  update();
  return worldRotation_;
}
Vec3 Transform::lossyScale() const {
  update();
  return worldScale_;
}

// An axis with zero scale gives 0 instead of infinity or NaN.
static Vec3 divideSafe(Vec3 v, Vec3 s) {
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
  if (const Object* parent = owner_.parent()) {
    const Transform& pt = parent->transform();
    // Undoes update() in reverse order: world x = 12 gives (12 - 10) / 2 = 1.
    localPosition_ = divideSafe(pt.rotation().inverse() * (p - pt.position()), pt.lossyScale());
  } else {
    localPosition_ = p;
  }
  markDirty();
}

void Transform::setRotation(Quat q) {
  if (const Object* parent = owner_.parent()) localRotation_ = (parent->transform().rotation().inverse() * q).normalized();
  else localRotation_ = q.normalized();
  markDirty();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  setRotation(q);
  setPosition(p);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  update();
  return worldPosition_ + worldRotation_ * scaled(worldScale_, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  update();
  return divideSafe(worldRotation_.inverse() * (world - worldPosition_), worldScale_);
}

void Transform::translate(Vec3 delta, Space space) {
  // The delta is rotated but not scaled, so its length is in world units.
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  Quat r = Quat::euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) setLocalRotation(localRotation_ * r);
  else setRotation(r * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

Mat4 Transform::localToWorld() const {
  update();
  return Mat4::trs(worldPosition_, worldRotation_, worldScale_);
}

}  // namespace pl::engine
