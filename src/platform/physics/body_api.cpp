// The public calls on bodies, colliders and hinge joints: each checks its
// handle, changes the record and the Bullet object behind it.

#include <algorithm>
#include <string>

#include "platform/engine/log.h"
#include "platform/physics/shape_check.h"
#include "platform/physics/world_impl.h"

namespace pl::physics {

using namespace detail;

// ---- bodies ----

BodyId World::createBody(const BodyDesc& desc) {
  Impl& m = *impl_;
  // The record is filled in place: add hands out the slot, and get on the fresh handle gives the
  // record that the rest of the function works on.
  BodyId id = m.bodies.add<BodyId>();
  BodyRec& b = *m.bodies.get(id);
  b.desc = desc;
  // The compound starts empty. createCollider and destroyCollider fill and empty it later through
  // rebuildBody, so a body may exist without any shape.
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  // Bullet takes a mass of 0 as the mark of a static object, so a desc.mass of 0 or less is built
  // with 1e-6 instead. The record keeps the mass as it was given.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(1e-6f, desc.mass), nullptr, b.compound.get());
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(static_cast<int>(id.index));
  b.rb->setUserIndex2(kBodyObject);
  m.configureObject(*b.rb);
  // Both transforms must start equal. Bullet derives a kinematic object's velocity from the step
  // between them, so an identity left in the second one would read as a jump from the origin.
  btTransform t = bt(desc.position, desc.rotation);
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  // Mass comes before the body joins the world, the same order that setKinematic, createHinge and
  // destroyJoint keep.
  m.updateMass(b);
  m.addBody(b);
  return id;
}

void World::destroyBody(BodyId id) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b) return;
  // Joints go first, whether this body hangs on the hinge or is the one it is connected to.
  // destroyJoint looks up the hinged body and adds it to the world again, so running it after the
  // removal below would put the dying body back.
  for (auto& j : m.joints.items)
    if (j.alive && (j.desc.body == id || j.desc.connectedBody == id))
      destroyJoint(JointId{static_cast<std::uint32_t>(&j - m.joints.items.data()), j.generation});
  m.removeFromWorld(b->rb.get());
  // The body's colliders die with it, and their handles stop resolving. The loop runs over a copy
  // of the list, so it does not depend on the record while slots are being removed.
  std::vector<std::uint32_t> cs = b->colliders;
  for (std::uint32_t ci : cs) {
    ColliderRec& c = m.colliders.items[ci];
    // A collider's own object has to leave the world before its record is dropped.
    if (c.own) m.removeFromWorld(c.own.get());
    m.colliders.remove(ci);
  }
  m.bodies.remove(id.index);
}

bool World::exists(BodyId id) const { return impl_->bodies.get(id) != nullptr; }

std::uint64_t World::userId(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
  // A dead handle gives 0, which looks the same as a body whose userId is 0; exists tells them
  // apart.
  return b ? b->desc.userId : 0;
}

Vec3 World::position(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
  return b ? pl(b->rb->getWorldTransform().getOrigin()) : Vec3{};
}

Quat World::rotation(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
  return b ? pl(b->rb->getWorldTransform().getRotation()) : Quat{};
}

// Places the body without a sweep or an implied velocity: both transforms get the new pose, so
// Bullet sees no motion between them. The box in the broadphase is refreshed at once, so queries
// made before the next step find the body in its new place.
void World::teleport(BodyId id, Vec3 position, Quat rotation) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b) return;
  btTransform t = bt(position, rotation);
  b->rb->setWorldTransform(t);
  b->rb->setInterpolationWorldTransform(t);
  m.world.updateSingleAabb(b->rb.get());
  m.syncSatellites(*b, true);
  m.wake(*b);
}

// For a driven kinematic body only the world transform changes. The interpolation transform stays
// at the old pose, and from that difference Bullet works out the velocity with which the body
// pushes what it touches. Any other body is simply teleported.
void World::movePose(BodyId id, Vec3 position, Quat rotation) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b) return;
  if (!m.drivenKinematic(*b)) {
    teleport(id, position, rotation);
    return;
  }
  b->rb->setWorldTransform(bt(position, rotation));
}

Vec3 World::velocity(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
  // A kinematic body reads as zero here, even while movePose is carrying it along.
  return b && !b->rb->isKinematicObject() ? pl(b->rb->getLinearVelocity()) : Vec3{};
}

void World::setVelocity(BodyId id, Vec3 v) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b || m.drivenKinematic(*b)) return;
  b->rb->setLinearVelocity(bt(v));
  // A sleeping body would ignore the new velocity, so it is woken.
  m.wake(*b);
}

Vec3 World::angularVelocity(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
  // Bullet works in radians per second and the public calls in degrees: a spin of pi reads as 180,
  // and setAngularVelocity converts the other way.
  return b && !b->rb->isKinematicObject() ? pl(b->rb->getAngularVelocity() * kRadToDegD) : Vec3{};
}

void World::setAngularVelocity(BodyId id, Vec3 degreesPerSecond) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b || m.drivenKinematic(*b)) return;
  b->rb->setAngularVelocity(bt(degreesPerSecond) * kDegToRadD);
  m.wake(*b);
}

void World::addVelocityChange(BodyId id, Vec3 dv) {
  BodyRec* b = impl_->bodies.get(id);
  // Changes add up until they are consumed: calls with 1 and then 2 along an axis leave 3 pending.
  // The velocity itself is not touched here, so velocity does not show the change yet.
  if (b) b->pendingDv += bt(dv);
}

void World::setKinematic(BodyId id, bool kinematic) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b || b->desc.kinematic == kinematic) return;
  // The body is taken out before its kind changes and added again at the end, because Bullet sorts
  // an object by its static and kinematic flags when it is added.
  m.removeFromWorld(b->rb.get());
  b->desc.kinematic = kinematic;
  btRigidBody& rb = *b->rb;
  // No motion survives the switch in either direction: velocities, their interpolated copies,
  // forces and pending changes are cleared, and the two transforms are made equal so that no
  // leftover step turns into velocity.
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  rb.clearForces();
  b->pendingDv.setZero();
  // A hinge keeps its own speed in the joint record, so clearing the rigid body is not enough. The
  // hinge angle is kept.
  if (JointRec* j = m.joints.get(b->hinge)) j->state.speed = 0;
  m.updateMass(*b);
  m.addBody(*b);
}

bool World::kinematic(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
  return b && b->desc.kinematic;
}

void World::setMass(BodyId id, float mass) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b) return;
  b->desc.mass = mass;
  m.updateMass(*b);
  // The hinge's inertia follows from the body's mass, so it is computed again after updateMass.
  if (JointRec* j = m.joints.get(b->hinge)) m.computeInertia(*j);
}

float World::mass(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
  // Gives back the value as it was set, not the floor createBody hands to Bullet: a body made with
  // mass 0 reads 0.
  return b ? b->desc.mass : 0;
}

void World::setDrag(BodyId id, float drag, float angularDrag) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b) return;
  b->desc.drag = drag;
  b->desc.angularDrag = angularDrag;
  m.applyDamping(*b);
}

void World::setUseGravity(BodyId id, bool useGravity) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b) return;
  b->desc.useGravity = useGravity;
  m.applyBodySettings(*b);
}

void World::setContinuous(BodyId id, bool continuous) {
  BodyRec* b = impl_->bodies.get(id);
  if (b) b->desc.continuous = continuous;
}

// ---- colliders ----

ColliderId World::createCollider(BodyId bodyId, const ColliderDesc& desc) {
  Impl& m = *impl_;
  // A shape Bullet cannot simulate (an empty or flat hull, a zero size)
  // crashes its sweeps or poisons positions with NaN: it never gets in.
  if (std::string fault = shapeFault(desc); !fault.empty()) {
    pl::log::error("physics: collider refused: ", fault);
    return {};
  }
  // A bodyId that is default or dead is not an error: the collider then stands alone, with its
  // pose taken from the owner's position and rotation.
  BodyRec* b = m.bodies.get(bodyId);
  ColliderId id = m.colliders.add<ColliderId>();
  ColliderRec& c = *m.colliders.get(id);
  c.desc = desc;
  // Layers outside the range are pulled to its ends: -1 becomes 0, and kLayerCount becomes
  // kLayerCount - 1.
  c.desc.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
  c.body = b ? bodyId : BodyId{};
  if (!b) c.pose = bt(desc.ownerPosition, desc.ownerRotation);
  if (desc.shape == ShapeType::TriangleMesh && b && !m.drivenKinematic(*b))
    pl::log::warn("physics: a triangle-mesh collider on a dynamic body does not move the body; "
                  "use a convex hull or make the body kinematic");
  // The shape must exist before rebuildBody, which puts the body's compound together from its
  // listed colliders, and before the hinge inertia that depends on the result.
  c.shape = m.makeShape(c, id.index);
  if (b) {
    b->colliders.push_back(id.index);
    m.rebuildBody(*b);
    if (JointRec* j = m.joints.get(b->hinge)) m.computeInertia(*j);
  }
  m.realizeOwn(id.index);
  return id;
}

void World::destroyCollider(ColliderId id) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.get(id);
  if (!c) return;
  if (c->own) m.removeFromWorld(c->own.get());
  BodyRec* b = m.bodies.get(c->body);
  if (b) {
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), id.index), b->colliders.end());
  }
  // Keep the shape alive until the body's compound no longer refers to it.
  std::unique_ptr<btCollisionShape> shape = std::move(c->shape);
  // Bullet's triangle-mesh shape only refers to its triangle data, so that is held here as well
  // until the function ends.
  std::unique_ptr<btTriangleMesh> mesh = std::move(c->mesh);
  c->own.reset();
  m.colliders.remove(id.index);
  // Runs last, when the collider is out of the list and its record is gone, so that the new
  // compound is built without it.
  if (b) m.rebuildBody(*b);
}

bool World::exists(ColliderId id) const { return impl_->colliders.get(id) != nullptr; }

std::uint64_t World::userId(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.get(id);
  return c ? c->desc.userId : 0;
}

BodyId World::body(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.get(id);
  return c ? c->body : BodyId{};
}

void World::setPose(ColliderId id, Vec3 position, Quat rotation) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.get(id);
  // A collider on a body takes its place from that body, so only standalone ones can be posed.
  if (!c || c->body.valid()) return;
  btTransform pose = bt(position, rotation);
  // An unchanged pose must stop here: otherwise a collider that stands still but is synced
  // regularly would be turned into a mover.
  if (sameTransform(pose, c->pose)) return;
  c->pose = pose;
  if (!c->moving) {
    // First move: the collider becomes a kinematic mover for good.
    c->moving = true;
    if (std::find(m.movingColliders.begin(), m.movingColliders.end(), id.index) == m.movingColliders.end())
      m.movingColliders.push_back(id.index);
    // The old place is saved because realizeOwn sets the object up anew. Put back as the
    // interpolation transform, it lets the first move count as motion from there.
    btTransform before = c->own ? c->own->getWorldTransform() : btTransform::getIdentity();
    m.realizeOwn(id.index);
    if (c->own) c->own->setInterpolationWorldTransform(before);
  }
  if (c->own) c->own->setWorldTransform(pose * Impl::local(*c));
}

void World::teleport(ColliderId id, Vec3 position, Quat rotation) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.get(id);
  if (!c || c->body.valid()) return;
  // The pose is stored even when there is no object in the world, so that one made later starts in
  // the right place. Unlike setPose, this does not turn the collider into a mover.
  c->pose = bt(position, rotation);
  if (!c->own) return;
  btTransform t = c->pose * Impl::local(*c);
  c->own->setWorldTransform(t);
  c->own->setInterpolationWorldTransform(t);
  m.world.updateSingleAabb(c->own.get());
}

void World::setEnabled(ColliderId id, bool enabled) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.get(id);
  if (!c || c->desc.enabled == enabled) return;
  c->desc.enabled = enabled;
  // A change can touch both the body's compound and the collider's own object, so both are brought
  // up to date. For a standalone collider the lookup gives null and only the second step runs.
  if (BodyRec* b = m.bodies.get(c->body)) m.rebuildBody(*b);
  m.realizeOwn(id.index);
}

bool World::enabled(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.get(id);
  return c && c->desc.enabled;
}

void World::setTrigger(ColliderId id, bool trigger) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.get(id);
  if (!c || c->desc.trigger == trigger) return;
  c->desc.trigger = trigger;
  if (BodyRec* b = m.bodies.get(c->body)) m.rebuildBody(*b);
  m.realizeOwn(id.index);
}

bool World::trigger(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.get(id);
  return c && c->desc.trigger;
}

void World::setLayer(ColliderId id, int layer) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.get(id);
  if (!c) return;
  // There is no early return for an equal layer, so each call rebuilds; callers that set it often
  // should compare first.
  c->desc.layer = std::clamp(layer, 0, kLayerCount - 1);
  if (BodyRec* b = m.bodies.get(c->body)) m.rebuildBody(*b);
  m.realizeOwn(id.index);
}

int World::layer(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.get(id);
  return c ? c->desc.layer : 0;
}

void World::setMaterial(ColliderId id, float friction, float restitution) {
  ColliderRec* c = impl_->colliders.get(id);
  if (!c) return;
  // Only the record changes; no shape or body is rebuilt.
  c->desc.friction = friction;
  c->desc.restitution = restitution;
}

// ---- joints ----

JointId World::createHinge(const HingeDesc& desc) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(desc.body);
  // A body carries at most one hinge. A second request gets an invalid handle and leaves the first
  // hinge as it was.
  if (!b || m.joints.get(b->hinge)) return {};
  JointId id = m.joints.add<JointId>();
  JointRec& j = *m.joints.get(id);
  j.desc = desc;
  const btTransform frame = m.connectedFrame(j);
  const btTransform body = b->rb->getWorldTransform();
  // The rest pose is the body as seen from the connected frame: with unrotated frames at x = 5 and
  // x = 7, rest lies at x = 2, and an anchor of (1, 0, 0) on the body becomes (3, 0, 0).
  j.rest = frame.inverse() * body;
  j.anchor = j.rest * bt(desc.anchor);
  // The axis is a direction, so only the rotation applies to it. Bullet's safeNormalize turns a
  // zero axis into X instead of dividing by zero.
  j.axis = (j.rest.getBasis() * bt(desc.axis)).safeNormalize();
  // The handle is stored before the mass update and the new add, so that both see the body as
  // hinged.
  b->hinge = id;
  m.computeInertia(j);
  m.removeFromWorld(b->rb.get());
  m.updateMass(*b);
  m.addBody(*b);
  return id;
}

void World::destroyJoint(JointId id) {
  Impl& m = *impl_;
  JointRec* j = m.joints.get(id);
  if (!j) return;
  // The body is looked up before the joint is removed, since j must not be read afterwards.
  BodyRec* b = m.bodies.get(j->desc.body);
  m.joints.remove(id.index);
  if (b) {
    // The link is cleared first, so that the mass and the new add treat the body as free again.
    b->hinge = {};
    m.removeFromWorld(b->rb.get());
    m.updateMass(*b);
    m.addBody(*b);
  }
}

bool World::exists(JointId id) const { return impl_->joints.get(id) != nullptr; }

#define PL_JOINT_GET(type, name, expr, fallback) \
  type World::name(JointId id) const {            \
    const JointRec* j = impl_->joints.get(id);    \
    return j ? (expr) : (fallback);               \
  }
// Setters write only the stored description and ignore a dead handle without a message.
#define PL_JOINT_SET(type, name, field)      \
  void World::name(JointId id, type value) { \
    if (JointRec* j = impl_->joints.get(id)) \
      j->desc.field = value;                 \
  }
// The joint state is in radians, while angle and angularSpeed return degrees: a quarter turn reads
// as 90.
PL_JOINT_GET(HingeMotor, motor, j->desc.motor, HingeMotor{})
PL_JOINT_GET(HingeSpring, spring, j->desc.spring, HingeSpring{})
PL_JOINT_GET(HingeLimits, limits, j->desc.limits, HingeLimits{})
PL_JOINT_GET(bool, useMotor, j->desc.useMotor, false)
PL_JOINT_GET(bool, useSpring, j->desc.useSpring, false)
PL_JOINT_GET(bool, useLimits, j->desc.useLimits, false)
PL_JOINT_SET(const HingeMotor&, setMotor, motor)
PL_JOINT_SET(const HingeSpring&, setSpring, spring)
PL_JOINT_SET(const HingeLimits&, setLimits, limits)
PL_JOINT_SET(bool, setUseMotor, useMotor)
PL_JOINT_SET(bool, setUseSpring, useSpring)
PL_JOINT_SET(bool, setUseLimits, useLimits)
PL_JOINT_GET(float, angle, static_cast<float>(detail::wrapAngle(j->state.angle) * kRadToDegD), 0.0f)
PL_JOINT_GET(float, angularSpeed, static_cast<float>(j->state.speed * kRadToDegD), 0.0f)
#undef PL_JOINT_GET
#undef PL_JOINT_SET

}  // namespace pl::physics
