// The physics world: set-up, the filters that decide which pairs meet,
// shapes, the Bullet objects behind bodies and colliders, hinge drives, and
// the order of a step.

#include "platform/physics/world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/physics/settings_check.h"
#include "platform/physics/world_impl.h"

namespace pl::physics {

using namespace detail;

World::Impl::Impl(const Settings& s) : settings(s) {
  // At the start every layer meets every other; bit b of layerMasks[a] says whether a and b
  // collide.
  for (auto& m : layerMasks) m = 0xffffffffu;
  // A table's steps stay within these; more grows once.
  for (auto* v : {&contactEvents, &touching, &now}) v->reserve(64);
  contactPoints.reserve(256);
  raw.reserve(256);
  order.reserve(256);
  inside.reserve(64);
  crossed.reserve(64);
  movers.reserve(32);
  swept.reserve(16);
  candidates.reserve(64);
  filter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Bullet then refreshes the boxes of active objects only, so code that moves an object and needs
  // its box at once must update it, as syncSatellites does on a teleport.
  world.setForceUpdateAllAabbs(false);
  // Bodies get their gravity one by one in applyBodySettings, which lets useGravity turn it off
  // for one of them.
  world.setGravity(btVector3(0, 0, 0));
  // These hooks are globals of Bullet shared by all worlds, so the static functions find their
  // world from the shapes they are handed.
  gContactAddedCallback = &Impl::contactAdded;
  gCompoundChildShapePairCallback = &Impl::childPairAllowed;
  gCompoundCompoundChildShapePairCallback = &Impl::childPairAllowed;
  applySolverSettings();
}

// Bullet's world holds plain pointers to these objects, so they are taken out before the records
// that own them go.
World::Impl::~Impl() {
  for (auto& b : bodies.items)
    if (b.alive && b.rb) world.removeRigidBody(b.rb.get());
  for (auto& c : colliders.items)
    if (c.alive && c.own && c.own->isInWorld()) world.removeRigidBody(c.own.get());
}

void World::Impl::applySolverSettings() {
  btContactSolverInfo& info = world.getSolverInfo();
  info.m_numIterations = std::max(1, settings.solverIterations);
  // Approaches slower than this get no restitution, which lets a bouncing body come to rest.
  info.m_restitutionVelocityThreshold = settings.bounceThreshold;
  info.m_splitImpulse = 1;
  // Every penetration is resolved by split impulse, so position
  // correction never adds bounce.
  info.m_splitImpulsePenetrationThreshold = 0;
  // No overlap is tolerated as slop; any penetration is corrected.
  info.m_linearSlop = 0;
}

// ---- lookups from Bullet objects back to our records ----

World::Impl::ColliderRec* World::Impl::colliderAt(std::uint32_t index) {
  // An index past the end or the slot of a removed record gives null.
  return index < colliders.items.size() && colliders.items[index].alive ? &colliders.items[index] : nullptr;
}

World::Impl::BodyRec* World::Impl::bodyAt(std::uint32_t index) {
  return index < bodies.items.size() && bodies.items[index].alive ? &bodies.items[index] : nullptr;
}

// Maps a Bullet object back to a collider index. A collider's own object carries it directly; a
// body goes through children, which rebuildBody keeps in the order of the compound's child shapes.
// Without a usable child index the answer is clear for a single child only, otherwise it is -1.
int World::Impl::resolve(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex2() == kColliderObject) return o->getUserIndex();
  if (o->getUserIndex2() != kBodyObject) return -1;
  const BodyRec& b = bodies.items[static_cast<std::uint32_t>(o->getUserIndex())];
  if (childIndex < 0 || childIndex >= static_cast<int>(b.children.size())) {
    return b.children.size() == 1 ? static_cast<int>(b.children[0]) : -1;
  }
  return static_cast<int>(b.children[static_cast<std::size_t>(childIndex)]);
}

const World::Impl::BodyRec* World::Impl::ownerBody(const btCollisionObject* o) const {
  if (o->getUserIndex2() == kBodyObject) return &bodies.items[static_cast<std::uint32_t>(o->getUserIndex())];
  if (o->getUserIndex2() == kColliderObject) {
    const ColliderRec& c = colliders.items[static_cast<std::uint32_t>(o->getUserIndex())];
    return bodies.get(c.body);
  }
  return nullptr;
}

// The layers as a bit set: children on layers 2 and 5 give 4 + 32 = 36. An object that is not
// marked as a collider is read as a body, so it must be one of ours.
std::uint32_t World::Impl::objectLayers(const btCollisionObject* o) const {
  if (o->getUserIndex2() == kColliderObject)
    return 1u << colliders.items[static_cast<std::uint32_t>(o->getUserIndex())].desc.layer;
  std::uint32_t set = 0;
  for (std::uint32_t ci : bodies.items[static_cast<std::uint32_t>(o->getUserIndex())].children)
    set |= 1u << colliders.items[ci].desc.layer;
  return set;
}

// One colliding layer out of each set is enough, so a body with mixed layers passes as a whole and
// childPairAllowed sorts out its children.
bool World::Impl::layersCollide(std::uint32_t setA, std::uint32_t setB) const {
  for (int l = 0; l < kLayerCount; ++l)
    if ((setA >> l & 1u) && (layerMasks[l] & setB)) return true;
  return false;
}

// ---- which pairs meet ----

bool World::Impl::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  if (a == b) return false;
  // Two objects that can never move never meet, triggers included: their
  // overlap could only ever be the one they were built with.
  if (a->isStaticObject() && b->isStaticObject()) return false;
  // Colliders of one body do not meet each other. Free colliders have no owner, and the null test
  // keeps two of them from counting as the same body.
  const BodyRec* ba = ownerBody(a);
  if (ba && ba == ownerBody(b)) return false;
  const bool ta = isTrigger(a), tb = isTrigger(b);
  if (ta && tb) return false;
  // Without a dynamic side nothing can be pushed, so kinematic against static or kinematic matters
  // only when a trigger is to notice it.
  if (!isDynamic(a) && !isDynamic(b) && !(ta || tb)) return false;
  return layersCollide(objectLayers(a), objectLayers(b));
}

bool World::Impl::childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  Impl* impl = implOf(s0);
  // Shapes that are not colliders of one and the same world, such as a compound itself, are let
  // through here.
  if (!impl || implOf(s1) != impl) return true;
  const auto& c0 = impl->colliders.items[static_cast<std::uint32_t>(s0->getUserIndex())];
  const auto& c1 = impl->colliders.items[static_cast<std::uint32_t>(s1->getUserIndex())];
  return (impl->layerMasks[c0.desc.layer] >> c1.desc.layer & 1u) != 0;
}

// Walks up from a leaf (a triangle of a mesh) to the shape that is one of our colliders.
const btCollisionObjectWrapper* World::Impl::colliderWrap(const btCollisionObjectWrapper* w) {
  while (w && !implOf(w->getCollisionShape())) w = w->m_parent;
  return w;
}

// Friction and restitution of a new contact point: the average of the two
// colliders; mesh contacts get their internal-edge normals fixed.
bool World::Impl::contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                               const btCollisionObjectWrapper* w1, int part1, int index1) {
  const btCollisionObjectWrapper* c0 = colliderWrap(w0);
  const btCollisionObjectWrapper* c1 = colliderWrap(w1);
  // A wrapper that differs from the one passed in was reached by walking up from a triangle. The
  // edge fix wants the mesh side first, so the arguments are swapped when the mesh is second.
  if (c1 && c1 != w1 && c1->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  else if (c0 && c0 != w0 && c0->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  if (!c0 || !c1) return false;
  Impl* impl = implOf(c0->getCollisionShape());
  const auto& a = impl->colliders.items[static_cast<std::uint32_t>(c0->getCollisionShape()->getUserIndex())];
  const auto& b = impl->colliders.items[static_cast<std::uint32_t>(c1->getCollisionShape()->getUserIndex())];
  // Whoever set them, a bounce never gains speed and grip stays finite.
  cp.m_combinedFriction = std::clamp(0.5 * (impl->friction(a) + impl->friction(b)), 0.0, 100.0);
  // Restitutions 0.8 and 0.4 give 0.6.
  cp.m_combinedRestitution = std::clamp(0.5 * (impl->restitution(a) + impl->restitution(b)), 0.0, 1.0);
  return false;
}

double World::Impl::friction(const ColliderRec& c) const {
  // A negative value means not set. The default is looked up when a contact is made, so a changed
  // setting reaches existing shapes without a rebuild.
  return c.desc.friction >= 0 ? c.desc.friction : settings.defaultFriction;
}

double World::Impl::restitution(const ColliderRec& c) const {
  return c.desc.restitution >= 0 ? c.desc.restitution : settings.defaultRestitution;
}

// ---- shapes ----

std::unique_ptr<btCollisionShape> World::Impl::makeShape(ColliderRec& c, std::uint32_t index) {
  const ColliderDesc& d = c.desc;
  // Unlike friction, the default margin is fixed when the shape is built; a later change of the
  // setting reaches shapes built after it.
  const double margin = d.margin >= 0 ? d.margin : settings.defaultMargin;
  std::unique_ptr<btCollisionShape> s;
  const double r = std::max(1e-5, static_cast<double>(d.radius));
  switch (d.shape) {
    case ShapeType::Box: {
      btVector3 he(std::max(1e-5f, d.halfExtents.x), std::max(1e-5f, d.halfExtents.y),
                   std::max(1e-5f, d.halfExtents.z));
      auto box = std::make_unique<btBoxShape>(he);
      // A box keeps its outer size and takes the margin off the inside, so the margin is held to
      // half the smallest half extent: 0.02 allows at most 0.01.
      box->setMargin(std::min(margin, 0.5 * he[he.minAxis()]));
      s = std::move(box);
      break;
    }
    case ShapeType::Sphere:
      s = std::make_unique<btSphereShape>(r);
      break;
    case ShapeType::Capsule: {
      // Bullet wants the length between the centres of the caps, while height is the whole
      // capsule: height 2 with radius 0.5 leaves 1, and height 0.6 leaves 0, a sphere.
      const double cyl = std::max(0.0, d.height - 2 * r);
      if (d.axis == Axis::X) s = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (d.axis == Axis::Z) s = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else s = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
    case ShapeType::Cylinder: {
      // Bullet's cylinders take half extents, with the half height in the slot of their axis.
      const double h = std::max(1e-5, 0.5 * d.height);
      std::unique_ptr<btCylinderShape> cyl;
      if (d.axis == Axis::X) cyl = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
      else if (d.axis == Axis::Z) cyl = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
      else cyl = std::make_unique<btCylinderShape>(btVector3(r, h, r));
      cyl->setMargin(std::min(margin, 0.5 * std::min(r, h)));
      s = std::move(cyl);
      break;
    }
    case ShapeType::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // With false the bounds are not recomputed for each point; recalcLocalAabb does it once for
      // all.
      for (Vec3 p : d.points) hull->addPoint(bt(p), false);
      hull->recalcLocalAabb();
      hull->setMargin(margin);
      s = std::move(hull);
      break;
    }
    case ShapeType::TriangleMesh: {
      // The Bullet shape only points at the mesh and at the edge info, so the record owns both and
      // must keep them as long as the shape.
      c.mesh = std::make_unique<btTriangleMesh>(true, false);
      for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const auto at = [&](std::size_t k) {
          // An index past the points stands for the origin, so each full triple still adds a
          // triangle and triangle numbers stay in step with the index list.
          std::uint32_t v = d.indices[k];
          return v < d.points.size() ? bt(d.points[v]) : btVector3(0, 0, 0);
        };
        c.mesh->addTriangle(at(i), at(i + 1), at(i + 2), false);
      }
      auto tri = std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
      tri->setMargin(margin);
      c.edgeInfo = std::make_unique<btTriangleInfoMap>();
      // contactAdded relies on this data to correct normals at edges between triangles; without it
      // a ball rolling over a flat mesh can catch on the seams.
      btGenerateInternalEdgeInfo(tri.get(), c.edgeInfo.get());
      s = std::move(tri);
      break;
    }
  }
  // Index and pointer lead from a shape back to its record and world; childPairAllowed and
  // contactAdded depend on them.
  s->setUserIndex(static_cast<int>(index));
  s->setUserPointer(this);
  return s;
}

// ---- Bullet objects ----

void World::Impl::configureObject(btCollisionObject& o) const {
  // Without this flag Bullet does not call contactAdded, and friction and restitution would not
  // come from the colliders.
  o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  o.setContactProcessingThreshold(settings.contactOffset);
}

// Builds anew the separate Bullet object of a collider that cannot be part of a body's compound.
// The old one goes first, so a collider that is disabled or has moved into a compound ends up with
// none.
void World::Impl::realizeOwn(std::uint32_t index) {
  ColliderRec& c = colliders.items[index];
  if (c.own) {
    removeFromWorld(c.own.get());
    c.own.reset();
  }
  if (!c.desc.enabled || !needsOwnObject(c)) return;
  // Mass 0 makes the object static until the flags below say otherwise.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
  c.own = std::make_unique<btRigidBody>(info);
  btRigidBody& o = *c.own;
  o.setUserIndex(static_cast<int>(index));
  o.setUserIndex2(kColliderObject);
  configureObject(o);
  // Colliders that follow a body, or free ones that have been moved, are kinematic so that Bullet
  // derives a velocity from their motion; the rest stay static.
  const bool kinematic = c.body.valid() || c.moving;
  if (kinematic) {
    o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    o.setActivationState(DISABLE_DEACTIVATION);
  }
  // A trigger still has its overlaps found but pushes nothing.
  if (c.desc.trigger) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  btTransform t = ownerTransform(c) * local(c);
  o.setWorldTransform(t);
  // With both transforms equal the object starts at rest; step takes any difference between them
  // for movement.
  o.setInterpolationWorldTransform(t);
  world.addRigidBody(&o);
}

btTransform World::Impl::ownerTransform(const ColliderRec& c) const {
  if (const BodyRec* b = bodies.get(c.body)) return b->rb->getWorldTransform();
  return c.pose;
}

// Makes the compound again from the enabled colliders that have no object of their own. The body
// leaves the world meanwhile and goes back only if it was there, so that Bullet drops contacts
// made with the old shape.
void World::Impl::rebuildBody(BodyRec& b) {
  const bool inWorld = b.rb->isInWorld();
  if (inWorld) world.removeRigidBody(b.rb.get());
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
  b.children.clear();
  b.sweepShape.reset();
  for (std::uint32_t ci : b.colliders) {
    ColliderRec& c = colliders.items[ci];
    c.child = -1;
    if (!c.desc.enabled || needsOwnObject(c)) continue;
    // The count before adding is the index the child is about to get; children is filled in the
    // same order, which resolve relies on.
    c.child = compound->getNumChildShapes();
    compound->addChildShape(local(c), c.shape.get());
    b.children.push_back(ci);
  }
  // Only a body made of a single sphere gets a sweep shape; step skips other continuous bodies in
  // its sweeps.
  if (b.children.size() == 1) {
    const ColliderRec& c = colliders.items[b.children[0]];
    if (c.desc.shape == ShapeType::Sphere) {
      b.sweepRadius = std::max(1e-5, static_cast<double>(c.desc.radius));
      b.sweepCenter = bt(c.desc.center);
      b.sweepShape = std::make_unique<btSphereShape>(b.sweepRadius * (1 - kSweepShrink));
    }
  }
  // The body must point at the new compound before the next line frees the old one. updateMass in
  // turn reads b.compound, so it comes after both.
  b.rb->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  updateMass(b);
  if (inWorld) addBody(b);
}

void World::Impl::updateMass(BodyRec& b) {
  const double m = std::max(1e-6f, b.desc.mass);
  btVector3 inertia(0, 0, 0);
  if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(m, inertia);
  else inertia = btVector3(1, 1, 1) * (0.4 * m * 0.01);
  b.localInertia = inertia;
  // Bullet takes mass 0 for immovable; the record keeps the real inertia in localInertia.
  if (drivenKinematic(b)) b.rb->setMassProps(0, btVector3(0, 0, 0));
  else b.rb->setMassProps(m, inertia);
  b.rb->updateInertiaTensor();
}

void World::Impl::addBody(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  // Both flags are cleared first, because setMassProps marks a body of mass 0 as static, and a
  // driven one has to be kinematic instead.
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (drivenKinematic(b)) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic could
    // not fall asleep again without the forced one.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
  }
  rb.setCollisionFlags(flags);
  // Keeps addRigidBody from overwriting the body's own gravity with the world's zero.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  world.addRigidBody(&rb);
  applyBodySettings(b);
}

void World::Impl::applyBodySettings(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  rb.setGravity(b.desc.useGravity && !drivenKinematic(b) ? bt(settings.gravity) : btVector3(0, 0, 0));
  // The setting is energy per mass, v² / 2, while Bullet compares speeds: 0.005 becomes a speed of
  // 0.1.
  const double sleep = std::sqrt(2.0 * std::max(0.0f, settings.sleepThreshold));
  rb.setSleepingThresholds(sleep, sleep);
  rb.setContactProcessingThreshold(settings.contactOffset);
  applyDamping(b);
}

// Bullet damps by (1 − c)^dt; we want 1 / (1 + drag × dt) per step.
void World::Impl::applyDamping(BodyRec& b) {
  // Uses the length of the last step, or the configured one before the first step.
  const double dt = dampingDt > 0 ? dampingDt : settings.fixedStep;
  const auto factor = [dt](double drag) {
    if (drag <= 0 || dt <= 0) return 0.0;
    // Drag 1 at a step of 0.02 asks for a factor of 1 / 1.02 = 0.980; c comes out near 0.628, and
    // 0.372 to the power 0.02 is 0.980 again.
    return std::clamp(1.0 - std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt), 0.0, 1.0);
  };
  b.rb->setDamping(factor(b.desc.drag), factor(b.desc.angularDrag));
}

// Moves the separate objects of a body's colliders along with it. In a normal move the
// interpolation transform stays behind, and the gap gives Bullet the velocity; a teleport closes
// the gap so that the jump pushes nothing, and refreshes the box at once.
void World::Impl::syncSatellites(BodyRec& b, bool teleport) {
  for (std::uint32_t ci : b.colliders) {
    ColliderRec& c = colliders.items[ci];
    if (!c.own) continue;
    btTransform t = b.rb->getWorldTransform() * local(c);
    if (teleport) c.own->setInterpolationWorldTransform(t);
    c.own->setWorldTransform(t);
    if (teleport) world.updateSingleAabb(c.own.get());
  }
}

// ---- hinges ----

btTransform World::Impl::connectedFrame(const JointRec& j) const {
  // Without a connected body the hinge hangs on the world, so its axis, anchor and rest pose are
  // in world coordinates.
  if (const BodyRec* cb = bodies.get(j.desc.connectedBody)) return cb->rb->getWorldTransform();
  return btTransform::getIdentity();
}

btTransform World::Impl::hingePose(const JointRec& j) const {
  btQuaternion q(j.axis, j.state.angle);
  // Turns about the anchor instead of the origin. With anchor (1, 0, 0) and 90 degrees about z, q
  // takes it to (0, 1, 0) and the offset (1, -1, 0) brings it back, so the anchor stays put.
  btTransform turn(q, j.anchor - quatRotate(q, j.anchor));
  return connectedFrame(j) * turn * j.rest;
}

// Gathers what integrateHinge needs, with degrees turned into radians. Negative forces, springs
// and dampers become 0, while the motor speed keeps its sign as the direction.
HingeDrive World::Impl::drive(const JointRec& j) const {
  HingeDrive d;
  d.inertia = j.inertia;
  d.useMotor = j.desc.useMotor;
  d.useSpring = j.desc.useSpring;
  d.useLimits = j.desc.useLimits;
  d.freeSpin = j.desc.motor.freeSpin;
  d.motorSpeed = j.desc.motor.targetVelocity * kDegToRadD;
  d.motorForce = std::max(0.0f, j.desc.motor.force);
  d.spring = std::max(0.0f, j.desc.spring.spring);
  d.damper = std::max(0.0f, j.desc.spring.damper);
  d.springTarget = j.desc.spring.targetPosition * kDegToRadD;
  d.limitMin = j.desc.limits.min * kDegToRadD;
  d.limitMax = j.desc.limits.max * kDegToRadD;
  return d;
}

void World::Impl::computeInertia(JointRec& j) {
  const BodyRec* b = bodies.get(j.desc.body);
  if (!b) return;
  const double m = std::max(1e-6f, b->desc.mass);
  btVector3 inertia(0, 0, 0);
  if (b->compound->getNumChildShapes() > 0) b->compound->calculateLocalInertia(m, inertia);
  const btVector3 axisLocal = bt(j.desc.axis).safeNormalize();
  const btVector3 anchorLocal = bt(j.desc.anchor);
  const btVector3 off = -anchorLocal;  // body origin relative to the anchor
  // Squared distance of the body's origin from the axis; the part along the axis is taken out,
  // since it adds nothing to the inertia.
  const double d2 = (off - axisLocal * off.dot(axisLocal)).length2();
  // Inertia about the body's origin projected on the axis, plus mass times squared distance: mass
  // 2 at 0.5 from the axis adds 0.5. The floor keeps the result above zero.
  j.inertia = std::max(1e-9, axisLocal.x() * axisLocal.x() * inertia.x() + axisLocal.y() * axisLocal.y() * inertia.y() +
                                 axisLocal.z() * axisLocal.z() * inertia.z() + m * d2);
}

// Angular impulse about each hinge axis from the last solve (the ball
// hitting a bat or a flap), applied at the next drive step.
void World::Impl::collectHingeImpulses() {
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Both sides are looked at, as two hinged bodies may touch each other.
    for (int side = 0; side < 2; ++side) {
      const btCollisionObject* o = side == 0 ? m->getBody0() : m->getBody1();
      if (o->getUserIndex2() != kBodyObject) continue;
      BodyRec& b = bodies.items[static_cast<std::uint32_t>(o->getUserIndex())];
      JointRec* j = joints.get(b.hinge);
      // step does not drive the hinge of a kinematic body, so impulses gathered for it would pile
      // up.
      if (!j || b.desc.kinematic) continue;
      const btTransform frame = connectedFrame(*j);
      const btVector3 axis = frame.getBasis() * j->axis;
      const btVector3 anchor = frame * j->anchor;
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        if (pt.m_appliedImpulse == 0) continue;
        // Bullet's normal points from B towards A, so the impulse acts along it on A and against
        // it on B.
        const btVector3 impulse = pt.m_normalWorldOnB * (side == 0 ? pt.m_appliedImpulse : -pt.m_appliedImpulse);
        const btVector3 at = side == 0 ? pt.m_positionWorldOnA : pt.m_positionWorldOnB;
        // Arm (2, 0, 0) and impulse (0, 3, 0) give 6 about the z axis. The sum waits in the joint
        // until step hands it to integrateHinge and clears it.
        j->pendingImpulse += (at - anchor).cross(impulse).dot(axis);
      }
    }
  }
}

// ---- the step ----

void World::Impl::step(float dtf) {
  const double dt = dtf;
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Damping depends on the step length, so it is worked out again only when that changes.
  if (dt != dampingDt) {
    dampingDt = dt;
    for (auto& b : bodies.items)
      if (b.alive) applyDamping(b);
  }

  // 1. Velocity changes and hinge drives.
  for (auto& b : bodies.items) {
    if (!b.alive) continue;
    if (!b.pendingDv.isZero() && !drivenKinematic(b)) {
      b.rb->setLinearVelocity(b.rb->getLinearVelocity() + b.pendingDv);
      b.rb->activate(true);
    }
    // Cleared for driven bodies as well, so a change asked for while kinematic does not strike
    // once the body is dynamic.
    b.pendingDv.setZero();
  }
  for (auto& j : joints.items) {
    if (!j.alive) continue;
    BodyRec* b = bodies.get(j.desc.body);
    if (!b || b->desc.kinematic) continue;
    integrateHinge(j.state, drive(j), j.pendingImpulse, dt);
    j.pendingImpulse = 0;
    // Only the world transform moves; the interpolation transform keeps the old pose, which is how
    // phase 2 sees the hinge as a mover.
    b->rb->setWorldTransform(hingePose(j));
  }

  // 2. Movers and pre-step velocities.
  movers.clear();
  for (auto& b : bodies.items) {
    if (!b.alive) continue;
    btRigidBody& rb = *b.rb;
    // Marks movers for this step with 1; reset first, since the mark of the last step is still
    // there.
    rb.setUserIndex3(0);
    if (rb.isKinematicObject()) {
      // Only a moving one has a velocity (worked out from its two poses, which is dear).
      if (!sameTransform(rb.getInterpolationWorldTransform(), rb.getWorldTransform())) {
        btTransformUtil::calculateVelocity(rb.getInterpolationWorldTransform(), rb.getWorldTransform(), dt, b.preVel,
                                           b.preAng);
        rb.setUserIndex3(1);
        movers.push_back(&rb);
        syncSatellites(b, false);
      } else {
        b.preVel.setZero();
        b.preAng.setZero();
      }
    } else {
      // Taken before the solver changes them.
      b.preVel = rb.getLinearVelocity();
      b.preAng = rb.getAngularVelocity();
    }
  }
  // Free colliders that were ever moved (the many statics are not visited).
  std::erase_if(movingColliders, [&](std::uint32_t i) {
    // Forgets colliders that are gone, no longer count as moving or now belong to a body, whose
    // own pass moves them.
    const ColliderRec& c = colliders.items[i];
    return !c.alive || !c.moving || c.body.valid();
  });
  for (std::uint32_t i : movingColliders) {
    ColliderRec& c = colliders.items[i];
    if (!c.own) continue;
    btRigidBody& o = *c.own;
    o.setUserIndex3(0);
    if (!sameTransform(o.getInterpolationWorldTransform(), o.getWorldTransform()) && !c.desc.trigger) {
      o.setUserIndex3(1);
      movers.push_back(&o);
    }
  }

  // 3. Continuous bodies: a hit within this step puts the ball at the
  //    touching position first, so the solver bounces it with the full
  //    approach speed and the configured restitution.
  swept.clear();
  crossed.clear();
  // Sweep candidates are gathered anew each step: colliders may have gone.
  candidates.clear();
  // Low above high is an empty box: nothing has been gathered for the sweeps yet.
  sweepLo = btVector3(0, 0, 0);
  sweepHi = btVector3(-1, -1, -1);
  for (auto& b : bodies.items) {
    if (!b.alive || !b.desc.continuous || !b.sweepShape || b.rb->isKinematicObject()) continue;
    const btVector3 c0 = b.rb->getWorldTransform() * b.sweepCenter;
    // Includes the gravity of this step, as the solver will, so the sweep covers the path the body
    // is about to take.
    const btVector3 v = b.rb->getLinearVelocity() + b.rb->getGravity() * dt;
    btVector3 touch;
    // Stays at the start when nothing is hit. Phase 5 goes on from here, and the triggers are
    // swept in two legs, start to placed and placed to end, so a bent path is followed.
    btVector3 placed = c0;
    if (sweepSolid(b, c0, c0 + v * dt, true, touch)) {
      placeBody(b, touch);
      placed = touch;
    }
    swept.push_back({&b, c0, placed});
  }

  // 4. The solver.
  world.stepSimulation(dt, 0, dt);

  // 5. Continuous bodies: a second surface met after the bounce stops the
  //    ball where it touches; the next step bounces it.
  for (Swept& s : swept) {
    BodyRec& b = *s.body;
    btVector3 end = b.rb->getWorldTransform() * b.sweepCenter;
    btVector3 touch;
    if (sweepSolid(b, s.placed, end, false, touch)) {
      placeBody(b, touch);
      end = touch;
    }
    if (!b.children.empty()) {
      sweepTriggers(b, s.start, s.placed);
      sweepTriggers(b, s.placed, end);
    }
  }
  // Dynamic bodies have their final pose only now, after the solver and the second sweep.
  for (auto& b : bodies.items)
    if (b.alive) syncSatellites(b, false);

  // Reads the impulses the solver has just left in the contacts; the next step's hinge drive uses
  // them.
  collectHingeImpulses();
  collectReports();
}

// ---------------------------------------------------------------------------

World::World(const Settings& settings) : impl_(std::make_unique<Impl>(Settings{})) { setSettings(settings); }
// Defined here because the unique_ptr needs the complete Impl to delete it.
World::~World() = default;

const Settings& World::settings() const { return impl_->settings; }

void World::setSettings(const Settings& wanted) {
  Impl& m = *impl_;
  // A NaN gravity or a zero step would poison every body for good.
  std::vector<std::string> refused;
  // Refused values fall back to those in force; the constructor starts from a default Settings so
  // that there are some even on the first call.
  const Settings s = sanitized(wanted, m.settings, refused);
  for (const std::string& r : refused) pl::log::error("physics: setting refused, the previous value kept: ", r);
  m.settings = s;
  m.applySolverSettings();
  // Bodies and colliders hold their own copies of gravity, sleep and contact limits, so a changed
  // setting has to be pushed into them.
  for (auto& b : m.bodies.items)
    if (b.alive) m.applyBodySettings(b);
  for (auto& c : m.colliders.items)
    if (c.alive && c.own) c.own->setContactProcessingThreshold(s.contactOffset);
}

void World::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
  Impl& m = *impl_;
  // Both directions are written together, so comparing one side is enough to tell whether anything
  // changed and to spare the refresh.
  const std::uint32_t before = m.layerMasks[a];
  if (collide) {
    m.layerMasks[a] |= 1u << b;
    m.layerMasks[b] |= 1u << a;
  } else {
    m.layerMasks[a] &= ~(1u << b);
    m.layerMasks[b] &= ~(1u << a);
  }
  if (before == m.layerMasks[a]) return;
  // Pairs are rebuilt under the new matrix from the next step on.
  btCollisionObjectArray& objs = m.world.getCollisionObjectArray();
  // The filter is asked when a pair forms, so pairs that already overlap would keep the old answer
  // without this.
  for (int i = 0; i < objs.size(); ++i) m.world.refreshBroadphaseProxy(objs[i]);
}

bool World::layerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return (impl_->layerMasks[a] >> b & 1u) != 0;
}

// An unknown layer gives 0, which collides with nothing.
std::uint32_t World::layerMask(int layer) const {
  return layer >= 0 && layer < kLayerCount ? impl_->layerMasks[layer] : 0;
}

void World::step(float dt) { impl_->step(dt); }

}  // namespace pl::physics
