#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace pl::physics {

PL_REGISTER_COMPONENT(Collider) {
  PL_FIELD(isTrigger);
  PL_FIELD(center);
  PL_FIELD(friction);
  PL_FIELD(restitution);
}
PL_REGISTER_COMPONENT(BoxCollider) {
  PL_BASE(Collider);
  PL_FIELD(size);
}
PL_REGISTER_COMPONENT(SphereCollider) {
  PL_BASE(Collider);
  PL_FIELD(radius);
}
PL_REGISTER_COMPONENT(CapsuleCollider) {
  PL_BASE(Collider);
  PL_FIELD(radius);
  PL_FIELD(height);
  PL_FIELD(direction);
}
PL_REGISTER_COMPONENT(CylinderCollider) {
  PL_BASE(Collider);
  PL_FIELD(radius);
  PL_FIELD(height);
  PL_FIELD(direction);
}
PL_REGISTER_COMPONENT(MeshCollider) {
  PL_BASE(Collider);
  PL_FIELD(vertices);
  PL_FIELD(triangles);
  PL_FIELD(convex);
}

namespace {
RigidBody* owningBody(engine::Object& o) {
  for (engine::Object* p = &o; p; p = p->parent())
    if (auto* rb = p->getComponent<RigidBody>(); rb && p->activeInHierarchy()) return rb;
  return nullptr;
}
Axis axisOf(int direction) { return direction == 0 ? Axis::X : (direction == 2 ? Axis::Z : Axis::Y); }
float axisScale(Vec3 s, int direction) { return std::fabs(direction == 0 ? s.x : (direction == 2 ? s.z : s.y)); }
float radialScale(Vec3 s, int direction) {
  Vec3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  if (direction == 0) return std::max(a.y, a.z);
  if (direction == 2) return std::max(a.x, a.y);
  return std::max(a.x, a.z);
}
}  // namespace

void Collider::onEnable() { build(); }
void Collider::onDisable() { release(); }

void Collider::rebuild() {
  release();
  if (isActiveAndEnabled()) build();
}

void Collider::build() {
  if (id_.valid()) return;
  system_ = &physicsOf(*this);
  ColliderDesc d;
  Vec3 scale = transform().lossyScale();
  describe(d, scale);
  d.trigger = isTrigger;
  d.layer = object().layer();
  d.friction = friction;
  d.restitution = restitution;
  body_ = owningBody(object());
  BodyId bodyId;
  if (body_) {
    bodyId = body_->ensureBody();
    // Placement relative to the body's object.
    const engine::Transform& bt = body_->object().transform();
    Quat inv = bt.rotation().inverse();
    Vec3 worldCenter = transform().transformPoint(center);
    d.center = inv * (worldCenter - bt.position());
    d.rotation = (inv * transform().rotation()).normalized();
    // A body's own scale is not simulated; shapes carry it.
    body_->attach(*this);
  } else {
    d.center = scaled(center, scale);
    d.rotation = Quat::identity();
  }
  id_ = system_->world().createCollider(bodyId, d);
  system_->track(id_, *this);
  if (!body_) system_->world().teleport(id_, transform().position(), transform().rotation());
  syncedVersion_ = transform().version();
}

void Collider::release() {
  if (!system_) return;
  if (id_.valid() && system_->world().exists(id_)) system_->world().destroyCollider(id_);
  if (id_.valid()) system_->retire(id_);
  if (body_) body_->detach(*this);
  id_ = {};
  body_ = nullptr;
}

void Collider::setTrigger(bool trigger) {
  isTrigger = trigger;
  if (id_.valid()) system_->world().setTrigger(id_, trigger);
}

void Collider::setMaterial(float f, float r) {
  friction = f;
  restitution = r;
  if (id_.valid()) system_->world().setMaterial(id_, f, r);
}

void BoxCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = ShapeType::Box;
  d.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
}

void SphereCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = ShapeType::Sphere;
  d.radius = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void CapsuleCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = ShapeType::Capsule;
  d.axis = axisOf(direction);
  d.radius = radius * radialScale(s, direction);
  d.height = std::max(height * axisScale(s, direction), 2 * d.radius);
}

void CylinderCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = ShapeType::Cylinder;
  d.axis = axisOf(direction);
  d.radius = radius * radialScale(s, direction);
  d.height = height * axisScale(s, direction);
}

void MeshCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = convex ? ShapeType::ConvexHull : ShapeType::TriangleMesh;
  d.points.reserve(vertices.size());
  for (Vec3 v : vertices) d.points.push_back(scaled(v, s));
  if (!convex) {
    for (int i : triangles)
      if (i >= 0 && static_cast<std::size_t>(i) < vertices.size()) d.indices.push_back(static_cast<std::uint32_t>(i));
    d.indices.resize(d.indices.size() / 3 * 3);
    if (d.indices.size() != triangles.size())
      log::warn(object().path(), ": MeshCollider: triangle indices outside the vertex list were dropped");
  }
}

}  // namespace pl::physics
