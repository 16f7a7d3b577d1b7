/*
 * Turns collider components into colliders of the physics world and takes them out again. Enabling
 * a component checks its fields and world scale, lets the concrete type describe its shape, finds
 * the rigid body it belongs to and creates the world collider; disabling undoes this. The handle,
 * the owning body and the physics system are kept between the two, and a valid handle marks a
 * component as built. Scale is baked into the shape, so a change of size or scale needs a rebuild,
 * while trigger and material can be changed on a live collider.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_check.h"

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
// Walks up from the object itself, so the nearest body wins. A body on an inactive object is
// passed over and the search goes on above it; null means a standalone collider.
RigidBody* owningBody(engine::Object& o) {
  for (engine::Object* p = &o; p; p = p->parent())
    if (auto* rb = p->getComponent<RigidBody>(); rb && p->activeInHierarchy()) return rb;
  return nullptr;
}
// A direction other than 0 or 2 means Y, here and in the two helpers below, so the three always
// agree.
Axis axisOf(int direction) { return direction == 0 ? Axis::X : (direction == 2 ? Axis::Z : Axis::Y); }
float axisScale(Vec3 s, int direction) { return std::fabs(direction == 0 ? s.x : (direction == 2 ? s.z : s.y)); }
// A round cross-section cannot be stretched unevenly, so the larger of the two scales across the
// axis counts: scale (2, 1, 3) along Y gives 3 for the radius and 1 for the height. Signs are
// dropped, so mirrored objects work.
float radialScale(Vec3 s, int direction) {
  Vec3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  if (direction == 0) return std::max(a.y, a.z);
  if (direction == 2) return std::max(a.x, a.y);
  return std::max(a.x, a.z);
}
}  // namespace

void Collider::onEnable() { build(); }
void Collider::onDisable() { release(); }

// Applies changed fields or scale by starting over; a component that is disabled is only released.
void Collider::rebuild() {
  release();
  if (isActiveAndEnabled()) build();
}

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool positive(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

// Returns an empty string when the collider can be built, otherwise the first problem found.
// Fields, center and scale are checked before the shape is described, so that shapeFault deals
// with what only shows in the combination, such as a scale of 0.
std::string Collider::fault() const {
  const std::string type(this->type().name());
  if (std::string f = fieldFault(); !f.empty()) return type + "." + f;
  if (!finite(center))
    return type + ".center " + describeVec(center) + " is not a finite position; give a finite offset";
  const Vec3 scale = transform().lossyScale();
  if (!finite(scale))
    return type + ": the object's world scale " + describeVec(scale) +
           " is not finite; give the object and its parents finite scales";
  ColliderDesc d;
  describe(d, scale);
  d.center = scaled(center, scale);
  std::string f = shapeFault(d);
  if (f.empty()) return f;
  switch (d.shape) {
    case ShapeType::ConvexHull:
      return type + ": " + f + "; give at least 4 vertices that enclose a volume (an outline at two heights)";
    case ShapeType::TriangleMesh:
      return type + ": " + f + "; give three indices into vertices per triangle, for triangles with an area";
    default:
      return type + ": " + f + " (the object's world scale is " + describeVec(scale) +
             "); give the object and its parents a scale that is not 0";
  }
}

namespace {
// Negative means "the table's default"; above the limit is refused.
bool usableMaterial(float v, float max) { return std::isfinite(v) && v <= max; }
constexpr float kMaxFriction = 100, kMaxRestitution = 1;
}  // namespace

// Unlike fault, this does not stop the collider from being built: build reports it and passes -1
// for the value it cannot use.
std::string Collider::materialFault() const {
  const std::string type(this->type().name());
  if (!usableMaterial(friction, kMaxFriction))
    return type + ".friction " + describeNumber(friction) +
           " is not a number up to 100; the table's default is used instead (give 0 to 1, or -1 for the default)";
  if (!usableMaterial(restitution, kMaxRestitution))
    return type + ".restitution " + describeNumber(restitution) +
           " is above 1 or not a number: every bounce would gain speed; the table's default is used instead "
           "(give 0 to 1, or -1 for the default)";
  return {};
}

void Collider::build() {
  // An already built collider is left alone, so a repeated call cannot create a second one.
  if (id_.valid()) return;
  system_ = &physicsOf(*this);
  if (std::string f = fault(); !f.empty()) {
    // One flag covers fault, warning and material message, so a component that is rebuilt again
    // and again logs the first of them once. The build itself is still tried each time, and
    // succeeds once the fields are right.
    if (!faultLogged_) log::error("scene ", scene().name(), ": ", object().path(), ": ", f);
    faultLogged_ = true;
    return;
  }
  if (std::string w = warning(); !w.empty() && !faultLogged_) {
    log::warn("scene ", scene().name(), ": ", object().path(), ": ", w);
    faultLogged_ = true;
  }
  ColliderDesc d;
  Vec3 scale = transform().lossyScale();
  describe(d, scale);
  d.trigger = isTrigger;
  d.layer = object().layer();
  if (std::string m = materialFault(); !m.empty() && !faultLogged_) {
    log::error("scene ", scene().name(), ": ", object().path(), ": ", m);
    faultLogged_ = true;
  }
  d.friction = usableMaterial(friction, kMaxFriction) ? friction : -1;
  d.restitution = usableMaterial(restitution, kMaxRestitution) ? restitution : -1;
  body_ = owningBody(object());
  BodyId bodyId;
  if (body_) {
    // The body may not have been created yet, as components can be enabled in any order; it has to
    // exist before a collider can join it.
    bodyId = body_->ensureBody();
    // Placement relative to the body's object.
    const engine::Transform& bt = body_->object().transform();
    // Only the body's position and rotation are undone, not its scale: with an unrotated body at
    // (10, 0, 0) and a collider center at (12, 1, 0) in the world, d.center is (2, 1, 0).
    Quat inv = bt.rotation().inverse();
    Vec3 worldCenter = transform().transformPoint(center);
    d.center = inv * (worldCenter - bt.position());
    d.rotation = (inv * transform().rotation()).normalized();
    // A body's own scale is not simulated; shapes carry it.
    body_->attach(*this);
  } else {
    // Without a body, the center stays an offset in the owner's frame and the owner's pose is
    // passed beside it, so that the object can move later without a new shape.
    d.center = scaled(center, scale);
    d.rotation = Quat::identity();
    d.ownerPosition = transform().position();
    d.ownerRotation = transform().rotation();
  }
  id_ = system_->world().createCollider(bodyId, d);
  // The world can still refuse the shape. The attachment made above is then undone, so the body
  // does not keep a collider that was never built.
  if (!id_.valid()) {
    if (body_) body_->detach(*this);
    body_ = nullptr;
    return;
  }
  system_->track(id_, *this);
  // Remembers which transform state the collider was built from, so that later movement can be
  // told from none.
  syncedVersion_ = transform().version();
}

void Collider::release() {
  // A component that was never built has no system and nothing to release. The handle and body are
  // cleared at the end, so a second call does no harm.
  if (!system_) return;
  // Destroying a body in the world also removes its colliders, so the handle may be dead already.
  // It is still retired below, as the system tracked it.
  if (id_.valid() && system_->world().exists(id_)) system_->world().destroyCollider(id_);
  if (id_.valid()) system_->retire(id_);
  if (body_) body_->detach(*this);
  id_ = {};
  body_ = nullptr;
}

void Collider::setTrigger(bool trigger) {
  // The field is set even when nothing is built, so the next build picks it up.
  isTrigger = trigger;
  if (id_.valid()) system_->world().setTrigger(id_, trigger);
}

void Collider::setMaterial(float f, float r) {
  friction = f;
  restitution = r;
  if (id_.valid())
    system_->world().setMaterial(id_, usableMaterial(f, kMaxFriction) ? f : -1,
                                 usableMaterial(r, kMaxRestitution) ? r : -1);
}

void BoxCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = ShapeType::Box;
  // Half extents must not be negative, so the sign of the scale is dropped: size 2 at scale -3
  // gives 3.
  d.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
}

std::string BoxCollider::fieldFault() const {
  if (positive(size.x) && positive(size.y) && positive(size.z)) return {};
  return "size " + describeVec(size) + " has an edge that is not above 0; give every edge a positive length";
}

void SphereCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = ShapeType::Sphere;
  // A sphere stays round under uneven scale by taking the largest one: radius 0.5 at scale (1, 2,
  // -3) becomes 1.5.
  d.radius = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

std::string SphereCollider::fieldFault() const {
  if (positive(radius)) return {};
  return "radius " + describeNumber(radius) + " is not above 0; give a positive radius";
}

void CapsuleCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = ShapeType::Capsule;
  d.axis = axisOf(direction);
  d.radius = radius * radialScale(s, direction);
  // The height includes both caps, so it cannot be less than twice the scaled radius: radius 0.5
  // with height 0 at scale 1 gives height 1, which is a plain ball.
  d.height = std::max(height * axisScale(s, direction), 2 * d.radius);
}

std::string CapsuleCollider::fieldFault() const {
  if (!positive(radius)) return "radius " + describeNumber(radius) + " is not above 0; give a positive radius";
  if (!std::isfinite(height) || height < 0)
    return "height " + describeNumber(height) + " is negative; give 0 or more (the caps alone are 2 × radius)";
  return {};
}

void CylinderCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = ShapeType::Cylinder;
  d.axis = axisOf(direction);
  d.radius = radius * radialScale(s, direction);
  // A cylinder has no caps, so its height has no lower limit from the radius, and fieldFault
  // refuses a height of 0.
  d.height = height * axisScale(s, direction);
}

std::string CylinderCollider::fieldFault() const {
  if (!positive(radius)) return "radius " + describeNumber(radius) + " is not above 0; give a positive radius";
  if (!positive(height)) return "height " + describeNumber(height) + " is not above 0; give a positive height";
  return {};
}

void MeshCollider::describe(ColliderDesc& d, Vec3 s) const {
  d.shape = convex ? ShapeType::ConvexHull : ShapeType::TriangleMesh;
  d.points.reserve(vertices.size());
  // Vertices are scaled one by one, so unlike the round shapes a mesh follows uneven and mirrored
  // scale exactly.
  for (Vec3 v : vertices) d.points.push_back(scaled(v, s));
  if (!convex) {
    for (int i : triangles)
      if (i >= 0 && static_cast<std::size_t>(i) < vertices.size()) d.indices.push_back(static_cast<std::uint32_t>(i));
    // Integer division cuts the list to whole triangles: 7 indices become 6.
    d.indices.resize(d.indices.size() / 3 * 3);
  }
}

// Names what describe leaves out, while the collider is still built. Convex hulls ignore the
// triangles and so have nothing to report.
std::string MeshCollider::warning() const {
  if (convex) return {};
  const auto outside = std::count_if(triangles.begin(), triangles.end(), [&](int i) {
    return i < 0 || static_cast<std::size_t>(i) >= vertices.size();
  });
  if (outside > 0)
    return "MeshCollider.triangles has " + std::to_string(outside) + " indices outside the " +
           std::to_string(vertices.size()) + " vertices; they are dropped, give indices from 0 to " +
           std::to_string(static_cast<long>(vertices.size()) - 1);
  if (triangles.size() % 3 != 0)
    return "MeshCollider.triangles has " + std::to_string(triangles.size()) +
           " indices, not three per triangle; the last " + std::to_string(triangles.size() % 3) + " are dropped";
  return {};
}

}  // namespace pl::physics
