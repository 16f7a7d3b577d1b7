#include "platform/physics/world.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/engine/log.h"
#include "platform/physics/hinge_drive.h"
#include "platform/physics/settings_check.h"
#include "platform/physics/shape_check.h"

namespace pl::physics {
namespace {

using detail::HingeDrive;
using detail::HingeState;

constexpr double kDegToRadD = 0.017453292519943295769236907684886;
constexpr double kRadToDegD = 57.295779513082320876798154814105;
// Distance up to which two shapes count as touching; with ≤ 0 a resting
// ball's contact flickers between steps.
constexpr double kTouchDistance = 1e-4;
// The swept sphere of a continuous body is this fraction of its radius
// smaller, so resting contacts (which sit a hair inside) never register as
// hits; the placement then backs the ball off to touching distance.
constexpr double kSweepShrink = 0.05;

// Bullet object kinds, kept in btCollisionObject::userIndex2.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) {
  btQuaternion r(q.x, q.y, q.z, q.w);
  return r.length2() > 0 ? r.normalized() : btQuaternion::getIdentity();
}
btTransform bt(Vec3 p, Quat q) { return btTransform(bt(q), bt(p)); }
Vec3 pl(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
Quat pl(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
bool sameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

template <class Rec>
struct Slots {
  std::vector<Rec> items;
  std::vector<std::uint32_t> free;
  template <class Id>
  Rec* get(Id id) {
    if (id.generation == 0 || id.index >= items.size()) return nullptr;
    Rec& r = items[id.index];
    return r.alive && r.generation == id.generation ? &r : nullptr;
  }
  template <class Id>
  const Rec* get(Id id) const {
    return const_cast<Slots*>(this)->get(id);
  }
  template <class Id>
  Id add() {
    std::uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = static_cast<std::uint32_t>(items.size());
      items.emplace_back();
    }
    Rec& r = items[index];
    std::uint32_t gen = r.generation + 1;
    r = Rec{};
    r.generation = gen;
    r.alive = true;
    return Id{index, gen};
  }
  void remove(std::uint32_t index) {
    Rec& r = items[index];
    std::uint32_t gen = r.generation;
    r = Rec{};
    r.generation = gen;
    r.alive = false;
    free.push_back(index);
  }
};

struct ColliderRec {
  std::uint32_t generation = 0;
  bool alive = false;
  ColliderDesc desc;
  BodyId body;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btTriangleInfoMap> edgeInfo;
  // Own Bullet object: free colliders, and body colliders that cannot live
  // in the body's compound (triggers, triangle meshes).
  std::unique_ptr<btRigidBody> own;
  int child = -1;          // index in the body's compound
  btTransform pose = btTransform::getIdentity();  // owner pose of a free collider
  bool moving = false;     // free collider switched to kinematic
};

struct BodyRec {
  std::uint32_t generation = 0;
  bool alive = false;
  BodyDesc desc;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<std::uint32_t> colliders;  // every collider of the body
  std::vector<std::uint32_t> children;   // compound child → collider index
  std::unique_ptr<btSphereShape> sweepShape;  // continuous bodies with one sphere
  btVector3 sweepCenter{0, 0, 0};              // sphere centre in the body frame
  double sweepRadius = 0;
  btVector3 pendingDv{0, 0, 0};
  JointId hinge;
  btVector3 localInertia{1, 1, 1};
  // Velocities cached before the step (impact speeds are pre-impact).
  btVector3 preVel{0, 0, 0}, preAng{0, 0, 0};
};

struct JointRec {
  std::uint32_t generation = 0;
  bool alive = false;
  HingeDesc desc;
  HingeState state;
  btTransform rest = btTransform::getIdentity();  // body pose at angle 0 in the connected frame (or world)
  btVector3 anchor{0, 0, 0};   // in the connected frame (or world)
  btVector3 axis{1, 0, 0};     // unit, in the connected frame (or world)
  double inertia = 1;
  double pendingImpulse = 0;
};

struct PairKey {
  std::uint32_t a = 0, b = 0;
  auto operator<=>(const PairKey&) const = default;
};

struct RawPoint {
  PairKey key;
  ColliderId a, b;
  ContactPoint point;  // normal into a
  btVector3 rel;       // b − a before the step
};

struct TriggerPair {
  PairKey key;  // trigger, other
  ColliderId trigger, other;
  auto operator<=>(const TriggerPair& o) const { return key <=> o.key; }
  bool operator==(const TriggerPair& o) const { return key == o.key; }
};

}  // namespace

struct World::Impl {
  Settings settings;
  std::uint32_t layerMasks[kLayerCount];
  double dampingDt = 0;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  } filter;

  Slots<BodyRec> bodies;
  Slots<ColliderRec> colliders;
  Slots<JointRec> joints;

  std::vector<ContactEvent> contactEvents;
  std::vector<ContactPoint> contactPoints;
  std::vector<TriggerEvent> triggerEvents;
  std::vector<ContactEvent> touching;   // pairs touching after the last step
  std::vector<TriggerPair> inside;      // trigger pairs overlapping after the last step
  std::vector<RawPoint> raw;            // scratch
  std::vector<TriggerPair> crossed;     // scratch
  std::vector<btRigidBody*> movers;     // kinematic objects moving this step

  explicit Impl(const Settings& s) : settings(s) {
    for (auto& m : layerMasks) m = 0xffffffffu;
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, 0, 0));
    gContactAddedCallback = &Impl::contactAdded;
    gCompoundChildShapePairCallback = &Impl::childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &Impl::childPairAllowed;
    applySolverSettings();
  }

  ~Impl() {
    for (auto& b : bodies.items)
      if (b.alive && b.rb) world.removeRigidBody(b.rb.get());
    for (auto& c : colliders.items)
      if (c.alive && c.own && c.own->isInWorld()) world.removeRigidBody(c.own.get());
  }

  void applySolverSettings() {
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = std::max(1, settings.solverIterations);
    info.m_restitutionVelocityThreshold = settings.bounceThreshold;
    info.m_splitImpulse = 1;
    // Every penetration is resolved by split impulse, so position
    // correction never adds bounce.
    info.m_splitImpulsePenetrationThreshold = 0;
    info.m_linearSlop = 0;
  }

  // ---- lookups from Bullet objects back to our records ----

  ColliderRec* colliderAt(std::uint32_t index) {
    return index < colliders.items.size() && colliders.items[index].alive ? &colliders.items[index]
                                                                          : nullptr;
  }
  BodyRec* bodyAt(std::uint32_t index) {
    return index < bodies.items.size() && bodies.items[index].alive ? &bodies.items[index] : nullptr;
  }
  ColliderId colliderId(std::uint32_t index) const {
    return {index, colliders.items[index].generation};
  }
  BodyId bodyId(std::uint32_t index) const { return {index, bodies.items[index].generation}; }

  // The collider behind an object and a compound child index (−1 when unknown).
  int resolve(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex2() == kColliderObject) return o->getUserIndex();
    if (o->getUserIndex2() != kBodyObject) return -1;
    const BodyRec& b = bodies.items[static_cast<std::uint32_t>(o->getUserIndex())];
    if (childIndex < 0 || childIndex >= static_cast<int>(b.children.size())) {
      return b.children.size() == 1 ? static_cast<int>(b.children[0]) : -1;
    }
    return static_cast<int>(b.children[static_cast<std::size_t>(childIndex)]);
  }

  // Body of an object: its own body, or the body a satellite collider belongs to.
  const BodyRec* ownerBody(const btCollisionObject* o) const {
    if (o->getUserIndex2() == kBodyObject)
      return &bodies.items[static_cast<std::uint32_t>(o->getUserIndex())];
    if (o->getUserIndex2() == kColliderObject) {
      const ColliderRec& c = colliders.items[static_cast<std::uint32_t>(o->getUserIndex())];
      return bodies.get(c.body);
    }
    return nullptr;
  }

  std::uint32_t objectLayers(const btCollisionObject* o) const {
    if (o->getUserIndex2() == kColliderObject)
      return 1u << colliders.items[static_cast<std::uint32_t>(o->getUserIndex())].desc.layer;
    std::uint32_t set = 0;
    for (std::uint32_t ci : bodies.items[static_cast<std::uint32_t>(o->getUserIndex())].children)
      set |= 1u << colliders.items[ci].desc.layer;
    return set;
  }

  bool layersCollide(std::uint32_t setA, std::uint32_t setB) const {
    for (int l = 0; l < kLayerCount; ++l)
      if ((setA >> l & 1u) && (layerMasks[l] & setB)) return true;
    return false;
  }

  static bool isTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
  }
  static bool isDynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }

  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a == b) return false;
    const BodyRec* ba = ownerBody(a);
    if (ba && ba == ownerBody(b)) return false;
    const bool ta = isTrigger(a), tb = isTrigger(b);
    if (ta && tb) return false;
    if (!isDynamic(a) && !isDynamic(b) && !(ta || tb)) return false;
    return layersCollide(objectLayers(a), objectLayers(b));
  }

  static Impl* implOf(const btCollisionShape* s) { return static_cast<Impl*>(s->getUserPointer()); }

  static bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    Impl* impl = implOf(s0);
    if (!impl || implOf(s1) != impl) return true;
    const auto& c0 = impl->colliders.items[static_cast<std::uint32_t>(s0->getUserIndex())];
    const auto& c1 = impl->colliders.items[static_cast<std::uint32_t>(s1->getUserIndex())];
    return (impl->layerMasks[c0.desc.layer] >> c1.desc.layer & 1u) != 0;
  }

  // Walks up from a leaf (a triangle of a mesh) to the shape that is one of our colliders.
  static const btCollisionObjectWrapper* colliderWrap(const btCollisionObjectWrapper* w) {
    while (w && !implOf(w->getCollisionShape())) w = w->m_parent;
    return w;
  }

  // Friction and restitution of a new contact point: the average of the two
  // colliders; mesh contacts get their internal-edge normals fixed.
  static bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                           int index0, const btCollisionObjectWrapper* w1, int part1, int index1) {
    const btCollisionObjectWrapper* c0 = colliderWrap(w0);
    const btCollisionObjectWrapper* c1 = colliderWrap(w1);
    if (c1 && c1 != w1 && c1->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
      btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    else if (c0 && c0 != w0 &&
             c0->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
      btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    if (!c0 || !c1) return false;
    Impl* impl = implOf(c0->getCollisionShape());
    const auto& a = impl->colliders.items[static_cast<std::uint32_t>(c0->getCollisionShape()->getUserIndex())];
    const auto& b = impl->colliders.items[static_cast<std::uint32_t>(c1->getCollisionShape()->getUserIndex())];
    cp.m_combinedFriction = 0.5 * (impl->friction(a) + impl->friction(b));
    cp.m_combinedRestitution = 0.5 * (impl->restitution(a) + impl->restitution(b));
    return false;
  }

  double friction(const ColliderRec& c) const {
    return c.desc.friction >= 0 ? c.desc.friction : settings.defaultFriction;
  }
  double restitution(const ColliderRec& c) const {
    return c.desc.restitution >= 0 ? c.desc.restitution : settings.defaultRestitution;
  }

  // ---- shapes ----

  std::unique_ptr<btCollisionShape> makeShape(ColliderRec& c, std::uint32_t index) {
    const ColliderDesc& d = c.desc;
    const double margin = d.margin >= 0 ? d.margin : settings.defaultMargin;
    std::unique_ptr<btCollisionShape> s;
    const double r = std::max(1e-5, static_cast<double>(d.radius));
    switch (d.shape) {
      case ShapeType::Box: {
        btVector3 he(std::max(1e-5f, d.halfExtents.x), std::max(1e-5f, d.halfExtents.y),
                     std::max(1e-5f, d.halfExtents.z));
        auto box = std::make_unique<btBoxShape>(he);
        box->setMargin(std::min(margin, 0.5 * he[he.minAxis()]));
        s = std::move(box);
        break;
      }
      case ShapeType::Sphere:
        s = std::make_unique<btSphereShape>(r);
        break;
      case ShapeType::Capsule: {
        const double cyl = std::max(0.0, d.height - 2 * r);
        if (d.axis == Axis::X) s = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (d.axis == Axis::Z) s = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else s = std::make_unique<btCapsuleShape>(r, cyl);
        break;
      }
      case ShapeType::Cylinder: {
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
        for (Vec3 p : d.points) hull->addPoint(bt(p), false);
        hull->recalcLocalAabb();
        hull->setMargin(margin);
        s = std::move(hull);
        break;
      }
      case ShapeType::TriangleMesh: {
        c.mesh = std::make_unique<btTriangleMesh>(true, false);
        for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
          const auto at = [&](std::size_t k) {
            std::uint32_t v = d.indices[k];
            return v < d.points.size() ? bt(d.points[v]) : btVector3(0, 0, 0);
          };
          c.mesh->addTriangle(at(i), at(i + 1), at(i + 2), false);
        }
        if (c.mesh->getNumTriangles() == 0) c.mesh->addTriangle({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
        auto tri = std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
        tri->setMargin(margin);
        c.edgeInfo = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(tri.get(), c.edgeInfo.get());
        s = std::move(tri);
        break;
      }
    }
    s->setUserIndex(static_cast<int>(index));
    s->setUserPointer(this);
    return s;
  }

  static btTransform local(const ColliderRec& c) { return bt(c.desc.center, c.desc.rotation); }

  static bool needsOwnObject(const ColliderRec& c) {
    return !c.body.valid() || c.desc.trigger || c.desc.shape == ShapeType::TriangleMesh;
  }

  void configureObject(btCollisionObject& o) const {
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o.setContactProcessingThreshold(settings.contactOffset);
  }

  void addToWorld(btRigidBody* rb) { world.addRigidBody(rb); }

  void removeFromWorld(btRigidBody* rb) {
    if (rb->isInWorld()) world.removeRigidBody(rb);
  }

  // Creates, removes or refreshes the collider's own Bullet object.
  void realizeOwn(std::uint32_t index) {
    ColliderRec& c = colliders.items[index];
    if (c.own) {
      removeFromWorld(c.own.get());
      c.own.reset();
    }
    if (!c.desc.enabled || !needsOwnObject(c)) return;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
    c.own = std::make_unique<btRigidBody>(info);
    btRigidBody& o = *c.own;
    o.setUserIndex(static_cast<int>(index));
    o.setUserIndex2(kColliderObject);
    configureObject(o);
    const bool kinematic = c.body.valid() || c.moving;
    if (kinematic) {
      o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
      o.setActivationState(DISABLE_DEACTIVATION);
    }
    if (c.desc.trigger)
      o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    btTransform t = ownerTransform(c) * local(c);
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    addToWorld(&o);
  }

  btTransform ownerTransform(const ColliderRec& c) const {
    if (const BodyRec* b = bodies.get(c.body)) return b->rb->getWorldTransform();
    return c.pose;
  }

  // Rebuilds a body's compound from its enabled solid colliders.
  void rebuildBody(BodyRec& b) {
    const bool inWorld = b.rb->isInWorld();
    if (inWorld) world.removeRigidBody(b.rb.get());
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
    b.children.clear();
    b.sweepShape.reset();
    for (std::uint32_t ci : b.colliders) {
      ColliderRec& c = colliders.items[ci];
      c.child = -1;
      if (!c.desc.enabled || needsOwnObject(c)) continue;
      c.child = compound->getNumChildShapes();
      compound->addChildShape(local(c), c.shape.get());
      b.children.push_back(ci);
    }
    if (b.children.size() == 1) {
      const ColliderRec& c = colliders.items[b.children[0]];
      if (c.desc.shape == ShapeType::Sphere) {
        b.sweepRadius = std::max(1e-5, static_cast<double>(c.desc.radius));
        b.sweepCenter = bt(c.desc.center);
        b.sweepShape = std::make_unique<btSphereShape>(b.sweepRadius * (1 - kSweepShrink));
      }
    }
    b.rb->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    updateMass(b);
    if (inWorld) addBody(b);
  }

  void updateMass(BodyRec& b) {
    const double m = std::max(1e-6f, b.desc.mass);
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(m, inertia);
    else inertia = btVector3(1, 1, 1) * (0.4 * m * 0.01);
    b.localInertia = inertia;
    if (drivenKinematic(b)) b.rb->setMassProps(0, btVector3(0, 0, 0));
    else b.rb->setMassProps(m, inertia);
    b.rb->updateInertiaTensor();
  }

  bool drivenKinematic(const BodyRec& b) const { return b.desc.kinematic || joints.get(b.hinge); }

  void addBody(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                            btCollisionObject::CF_STATIC_OBJECT);
    if (drivenKinematic(b)) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
      rb.forceActivationState(ACTIVE_TAG);
      rb.setDeactivationTime(0);
    }
    rb.setCollisionFlags(flags);
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&rb);
    applyBodySettings(b);
  }

  void applyBodySettings(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    rb.setGravity(b.desc.useGravity && !drivenKinematic(b) ? bt(settings.gravity) : btVector3(0, 0, 0));
    const double sleep = std::sqrt(2.0 * std::max(0.0f, settings.sleepThreshold));
    rb.setSleepingThresholds(sleep, sleep);
    rb.setContactProcessingThreshold(settings.contactOffset);
    applyDamping(b);
  }

  // Bullet damps by (1 − c)^dt; we want 1 / (1 + drag × dt) per step.
  void applyDamping(BodyRec& b) {
    const double dt = dampingDt > 0 ? dampingDt : settings.fixedStep;
    const auto factor = [dt](double drag) {
      if (drag <= 0 || dt <= 0) return 0.0;
      return std::clamp(1.0 - std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt), 0.0, 1.0);
    };
    b.rb->setDamping(factor(b.desc.drag), factor(b.desc.angularDrag));
  }

  void wake(BodyRec& b) {
    if (!drivenKinematic(b)) b.rb->activate(true);
  }

  // Moves a body's satellite colliders (triggers, meshes) with it.
  void syncSatellites(BodyRec& b, bool teleport) {
    for (std::uint32_t ci : b.colliders) {
      ColliderRec& c = colliders.items[ci];
      if (!c.own) continue;
      btTransform t = b.rb->getWorldTransform() * local(c);
      if (teleport) c.own->setInterpolationWorldTransform(t);
      c.own->setWorldTransform(t);
      if (teleport) world.updateSingleAabb(c.own.get());
    }
  }

  // ---- hinge ----

  btTransform connectedFrame(const JointRec& j) const {
    if (const BodyRec* cb = bodies.get(j.desc.connectedBody)) return cb->rb->getWorldTransform();
    return btTransform::getIdentity();
  }

  btTransform hingePose(const JointRec& j) const {
    btQuaternion q(j.axis, j.state.angle);
    btTransform turn(q, j.anchor - quatRotate(q, j.anchor));
    return connectedFrame(j) * turn * j.rest;
  }

  HingeDrive drive(const JointRec& j) const {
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

  void computeInertia(JointRec& j) {
    const BodyRec* b = bodies.get(j.desc.body);
    if (!b) return;
    const double m = std::max(1e-6f, b->desc.mass);
    btVector3 inertia(0, 0, 0);
    if (b->compound->getNumChildShapes() > 0) b->compound->calculateLocalInertia(m, inertia);
    const btVector3 axisLocal = bt(j.desc.axis).safeNormalize();
    const btVector3 anchorLocal = bt(j.desc.anchor);
    const btVector3 off = -anchorLocal;  // body origin relative to the anchor
    const double d2 = (off - axisLocal * off.dot(axisLocal)).length2();
    j.inertia = std::max(1e-9, axisLocal.x() * axisLocal.x() * inertia.x() +
                                   axisLocal.y() * axisLocal.y() * inertia.y() +
                                   axisLocal.z() * axisLocal.z() * inertia.z() + m * d2);
  }

  // Angular impulse about each hinge axis from the last solve (the ball
  // hitting a bat or a flap), applied at the next drive step.
  void collectHingeImpulses() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      for (int side = 0; side < 2; ++side) {
        const btCollisionObject* o = side == 0 ? m->getBody0() : m->getBody1();
        if (o->getUserIndex2() != kBodyObject) continue;
        BodyRec& b = bodies.items[static_cast<std::uint32_t>(o->getUserIndex())];
        JointRec* j = joints.get(b.hinge);
        if (!j || b.desc.kinematic) continue;
        const btTransform frame = connectedFrame(*j);
        const btVector3 axis = frame.getBasis() * j->axis;
        const btVector3 anchor = frame * j->anchor;
        for (int p = 0; p < m->getNumContacts(); ++p) {
          const btManifoldPoint& pt = m->getContactPoint(p);
          if (pt.m_appliedImpulse == 0) continue;
          const btVector3 impulse = pt.m_normalWorldOnB * (side == 0 ? pt.m_appliedImpulse : -pt.m_appliedImpulse);
          const btVector3 at = side == 0 ? pt.m_positionWorldOnA : pt.m_positionWorldOnB;
          j->pendingImpulse += (at - anchor).cross(impulse).dot(axis);
        }
      }
    }
  }

  // ---- swept collision of continuous bodies ----

  struct SweepHit {
    double fraction = 1;
    btVector3 normal{0, 0, 0};
    bool hit = false;
  };

  // Closest approaching hit of a swept sphere; skips the body itself,
  // triggers, dynamic bodies, movers (swept separately) and masked layers.
  struct SolidSweep : btCollisionWorld::ConvexResultCallback {
    const Impl* impl;
    const btCollisionObject* self;
    std::uint32_t layers;
    btVector3 motion;
    btMatrix3x3 frame;  // basis of the query frame for object-local normals
    bool skipMovers;
    SweepHit best;
    SolidSweep(const Impl* i, const btCollisionObject* s, std::uint32_t l, const btVector3& m,
               const btMatrix3x3& f, bool movers)
        : impl(i), self(s), layers(l), motion(m), frame(f), skipMovers(movers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == self || isTrigger(o) || isDynamic(o)) return false;
      if (skipMovers && o->getUserIndex3() == 1) return false;
      if (impl->ownerBody(o) && impl->ownerBody(o) == impl->ownerBody(self)) return false;
      return impl->layersCollide(layers, impl->objectLayers(o));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      const int ci = r.m_hitCollisionObject->getUserIndex2() == kBodyObject ? impl->resolve(r.m_hitCollisionObject, child)
                                                                          : r.m_hitCollisionObject->getUserIndex();
      if (ci >= 0 && !impl->layersCollide(layers, 1u << impl->colliders.items[static_cast<std::uint32_t>(ci)].desc.layer))
        return m_closestHitFraction;
      btVector3 n = normalInWorld ? r.m_hitNormalLocal : frame * r.m_hitNormalLocal;
      // Only surfaces the sphere moves into; grazing and separating hits are
      // left to the discrete contacts.
      if (n.dot(motion) >= -0.01 * motion.length()) return m_closestHitFraction;
      if (r.m_hitFraction < best.fraction) {
        best.fraction = r.m_hitFraction;
        best.normal = n;
        best.hit = true;
        m_closestHitFraction = r.m_hitFraction;
      }
      return m_closestHitFraction;
    }
  };

  // Every trigger a swept sphere passes through.
  struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    const Impl* impl;
    std::uint32_t layers;
    std::vector<int> hits;
    TriggerSweep(const Impl* i, std::uint32_t l) : impl(i), layers(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return isTrigger(o) && impl->layersCollide(layers, impl->objectLayers(o));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
      hits.push_back(r.m_hitCollisionObject->getUserIndex());
      return 1;
    }
  };

  // Sphere centre that touches the surface found by a shrunken sweep: back
  // along the motion by the shrink distance, never before the start.
  static btVector3 touchPoint(const btVector3& from, const btVector3& to, const SweepHit& h, double shrink) {
    const btVector3 motion = to - from;
    const double len = motion.length();
    const btVector3 at = from + motion * h.fraction;
    if (len <= 0) return at;
    const btVector3 dir = motion / len;
    const double cosine = std::max(0.2, -h.normal.dot(dir));
    const double back = std::min(shrink / cosine, h.fraction * len);
    return at - dir * back;
  }

  // Earliest approaching hit of a continuous body moving its sphere from
  // `from` to `to` (world), against statics and, in their own frames,
  // against the movers of this step. Returns the touching centre.
  bool sweepSolid(const BodyRec& b, const btVector3& from, const btVector3& to, bool withMovers,
                  btVector3& touch) {
    const btCollisionObject* self = b.rb.get();
    const std::uint32_t layers = objectLayers(self);
    const double shrink = b.sweepRadius * kSweepShrink;
    const btVector3 motion = to - from;
    if (motion.length2() < 1e-18) return false;
    btTransform tf(btQuaternion::getIdentity(), from), tt(btQuaternion::getIdentity(), to);
    SolidSweep statics(this, self, layers, motion, btMatrix3x3::getIdentity(), withMovers);
    world.convexSweepTest(b.sweepShape.get(), tf, tt, statics, 0);
    double bestFraction = statics.best.hit ? statics.best.fraction : 2;
    if (statics.best.hit) touch = touchPoint(from, to, statics.best, shrink);
    if (withMovers) {
      for (btRigidBody* mv : movers) {
        if (!pairAllowed(self, mv)) continue;
        const btTransform& oldT = mv->getInterpolationWorldTransform();
        const btTransform& newT = mv->getWorldTransform();
        const btVector3 l0 = oldT.invXform(from), l1 = newT.invXform(to);
        const btVector3 lm = l1 - l0;
        if (lm.length2() < 1e-18) continue;
        btVector3 amin, amax;
        mv->getCollisionShape()->getAabb(btTransform::getIdentity(), amin, amax);
        const double pad = b.sweepRadius + 1e-3;
        btVector3 lo = l0, hi = l0;
        lo.setMin(l1);
        hi.setMax(l1);
        lo -= btVector3(pad, pad, pad);
        hi += btVector3(pad, pad, pad);
        if (lo.x() > amax.x() || lo.y() > amax.y() || lo.z() > amax.z() || hi.x() < amin.x() ||
            hi.y() < amin.y() || hi.z() < amin.z())
          continue;
        SolidSweep cb(this, self, layers, lm, btMatrix3x3::getIdentity(), false);
        btCollisionWorld::objectQuerySingle(b.sweepShape.get(), btTransform(btQuaternion::getIdentity(), l0),
                                            btTransform(btQuaternion::getIdentity(), l1), mv,
                                            mv->getCollisionShape(), btTransform::getIdentity(), cb, 0);
        if (cb.best.hit && cb.best.fraction < bestFraction) {
          bestFraction = cb.best.fraction;
          touch = newT * touchPoint(l0, l1, cb.best, shrink);
        }
      }
    }
    return bestFraction <= 1;
  }

  void sweepTriggers(const BodyRec& b, const btVector3& from, const btVector3& to) {
    if ((to - from).length2() < 1e-18) return;
    TriggerSweep cb(this, objectLayers(b.rb.get()));
    world.convexSweepTest(b.sweepShape.get(), btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb, 0);
    const int self = static_cast<int>(b.children[0]);
    for (int t : cb.hits) {
      const auto ti = static_cast<std::uint32_t>(t);
      const auto si = static_cast<std::uint32_t>(self);
      crossed.push_back({{ti, si}, colliderId(ti), colliderId(si)});
    }
  }

  void placeBody(BodyRec& b, const btVector3& centre) {
    btTransform t = b.rb->getWorldTransform();
    t.setOrigin(centre - t.getBasis() * b.sweepCenter);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->activate(true);
  }

  // ---- the step ----

  void step(float dtf) {
    const double dt = dtf;
    if (!(dt > 0) || !std::isfinite(dt)) return;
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
      b.pendingDv.setZero();
    }
    for (auto& j : joints.items) {
      if (!j.alive) continue;
      BodyRec* b = bodies.get(j.desc.body);
      if (!b || b->desc.kinematic) continue;
      detail::integrateHinge(j.state, drive(j), j.pendingImpulse, dt);
      j.pendingImpulse = 0;
      b->rb->setWorldTransform(hingePose(j));
    }

    // 2. Movers and pre-step velocities.
    movers.clear();
    for (auto& b : bodies.items) {
      if (!b.alive) continue;
      btRigidBody& rb = *b.rb;
      rb.setUserIndex3(0);
      if (rb.isKinematicObject()) {
        btTransformUtil::calculateVelocity(rb.getInterpolationWorldTransform(), rb.getWorldTransform(), dt,
                                           b.preVel, b.preAng);
        if (!sameTransform(rb.getInterpolationWorldTransform(), rb.getWorldTransform())) {
          rb.setUserIndex3(1);
          movers.push_back(&rb);
        }
        syncSatellites(b, false);
      } else {
        b.preVel = rb.getLinearVelocity();
        b.preAng = rb.getAngularVelocity();
      }
    }
    for (auto& c : colliders.items) {
      if (!c.alive || !c.own || c.body.valid()) continue;
      btRigidBody& o = *c.own;
      o.setUserIndex3(0);
      if (c.moving && !sameTransform(o.getInterpolationWorldTransform(), o.getWorldTransform()) &&
          !c.desc.trigger) {
        o.setUserIndex3(1);
        movers.push_back(&o);
      }
    }

    // 3. Continuous bodies: a hit within this step puts the ball at the
    //    touching position first, so the solver bounces it with the full
    //    approach speed and the configured restitution.
    struct Swept {
      BodyRec* body;
      btVector3 start, placed;
    };
    std::vector<Swept> swept;
    crossed.clear();
    for (auto& b : bodies.items) {
      if (!b.alive || !b.desc.continuous || !b.sweepShape || b.rb->isKinematicObject()) continue;
      const btVector3 c0 = b.rb->getWorldTransform() * b.sweepCenter;
      const btVector3 v = b.rb->getLinearVelocity() + b.rb->getGravity() * dt;
      btVector3 touch;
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
    for (auto& b : bodies.items)
      if (b.alive) syncSatellites(b, false);

    collectHingeImpulses();
    collectReports();
  }

  // ---- reports ----

  btVector3 pointVelocity(const btCollisionObject* o, const btVector3& p) const {
    // Dynamic bodies count with their linear velocity (a rolling ball's spin
    // is no impact); kinematic ones with the speed of the touching point (a
    // bat turning about its pivot).
    const BodyRec* b = ownerBody(o);
    if (b && !drivenKinematic(*b)) return b->preVel;
    if (b) return b->preVel + b->preAng.cross(p - b->rb->getWorldTransform().getOrigin());
    if (o->isKinematicObject()) {
      // A moving free collider: the velocity Bullet derived from its pose
      // change at the start of the step.
      const auto* rb = btRigidBody::upcast(o);
      return rb->getLinearVelocity() + rb->getAngularVelocity().cross(p - rb->getWorldTransform().getOrigin());
    }
    return {0, 0, 0};
  }

  void collectReports() {
    raw.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      const bool trig0 = isTrigger(o0), trig1 = isTrigger(o1);
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        if (pt.getDistance() > kTouchDistance) continue;
        const int c0 = resolve(o0, pt.m_index0), c1 = resolve(o1, pt.m_index1);
        if (c0 < 0 || c1 < 0 || c0 == c1) continue;
        const auto u0 = static_cast<std::uint32_t>(c0), u1 = static_cast<std::uint32_t>(c1);
        if (!(layerMasks[colliders.items[u0].desc.layer] >> colliders.items[u1].desc.layer & 1u)) continue;
        if (trig0 || trig1) {
          const std::uint32_t t = trig0 ? u0 : u1, other = trig0 ? u1 : u0;
          crossed.push_back({{t, other}, colliderId(t), colliderId(other)});
          break;
        }
        RawPoint r;
        const bool swap = u1 < u0;
        r.key = swap ? PairKey{u1, u0} : PairKey{u0, u1};
        r.a = colliderId(r.key.a);
        r.b = colliderId(r.key.b);
        const btVector3 mid = (pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5;
        // m_normalWorldOnB points from B towards A, that is into A.
        const btVector3 into0 = pt.m_normalWorldOnB;
        r.point.point = pl(mid);
        r.point.normal = pl(swap ? -into0 : into0);
        r.point.separation = static_cast<float>(pt.getDistance());
        // Relative velocity b − a from the velocities before the step.
        const btVector3 v0 = pointVelocity(o0, mid), v1 = pointVelocity(o1, mid);
        r.rel = swap ? v0 - v1 : v1 - v0;
        raw.push_back(r);
      }
    }
    buildContactEvents();
    buildTriggerEvents();
  }

  void buildContactEvents() {
    std::vector<std::size_t> order(raw.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return raw[x].key < raw[y].key; });
    contactEvents.clear();
    contactPoints.clear();
    std::vector<ContactEvent> now;
    for (std::size_t k = 0; k < order.size();) {
      const RawPoint& first = raw[order[k]];
      ContactEvent e;
      e.a = first.a;
      e.b = first.b;
      e.bodyA = colliders.items[first.key.a].body;
      e.bodyB = colliders.items[first.key.b].body;
      e.relativeVelocity = pl(first.rel);
      e.impactSpeed = static_cast<float>(first.rel.length());
      e.firstPoint = static_cast<std::uint32_t>(contactPoints.size());
      while (k < order.size() && raw[order[k]].key == first.key) {
        contactPoints.push_back(raw[order[k]].point);
        ++k;
      }
      e.pointCount = static_cast<std::uint32_t>(contactPoints.size()) - e.firstPoint;
      now.push_back(e);
    }
    // Merge with the pairs touching after the previous step.
    std::size_t i = 0, j = 0;
    const auto key = [](const ContactEvent& e) { return PairKey{e.a.index, e.b.index}; };
    while (i < touching.size() || j < now.size()) {
      if (j == now.size() || (i < touching.size() && key(touching[i]) < key(now[j]))) {
        ContactEvent e = touching[i++];
        e.phase = Phase::Exit;
        e.firstPoint = static_cast<std::uint32_t>(contactPoints.size());
        e.pointCount = 0;
        contactEvents.push_back(e);
      } else if (i == touching.size() || key(now[j]) < key(touching[i])) {
        ContactEvent e = now[j++];
        e.phase = Phase::Enter;
        contactEvents.push_back(e);
      } else {
        const bool same = touching[i].a == now[j].a && touching[i].b == now[j].b;
        ContactEvent e = now[j++];
        if (!same) {
          ContactEvent gone = touching[i];
          gone.phase = Phase::Exit;
          gone.firstPoint = static_cast<std::uint32_t>(contactPoints.size());
          gone.pointCount = 0;
          contactEvents.push_back(gone);
        }
        ++i;
        e.phase = same ? Phase::Stay : Phase::Enter;
        contactEvents.push_back(e);
      }
    }
    std::stable_sort(contactEvents.begin(), contactEvents.end(), [&](const ContactEvent& x, const ContactEvent& y) {
      return std::tuple(key(x), x.phase != Phase::Exit) < std::tuple(key(y), y.phase != Phase::Exit);
    });
    touching = std::move(now);
  }

  void buildTriggerEvents() {
    std::sort(crossed.begin(), crossed.end());
    crossed.erase(std::unique(crossed.begin(), crossed.end()), crossed.end());
    triggerEvents.clear();
    std::size_t i = 0, j = 0;
    const auto event = [&](const TriggerPair& p, Phase ph) {
      TriggerEvent e;
      e.phase = ph;
      e.trigger = p.trigger;
      e.other = p.other;
      const ColliderRec* t = colliders.get(p.trigger);
      const ColliderRec* o = colliders.get(p.other);
      e.triggerBody = t ? t->body : BodyId{};
      e.otherBody = o ? o->body : BodyId{};
      triggerEvents.push_back(e);
    };
    while (i < inside.size() || j < crossed.size()) {
      if (j == crossed.size() || (i < inside.size() && inside[i] < crossed[j])) {
        event(inside[i++], Phase::Exit);
      } else if (i == inside.size() || crossed[j] < inside[i]) {
        event(crossed[j++], Phase::Enter);
      } else {
        const bool same = inside[i].trigger == crossed[j].trigger && inside[i].other == crossed[j].other;
        if (!same) {
          event(inside[i], Phase::Exit);
          event(crossed[j], Phase::Enter);
        }
        ++i;
        ++j;
      }
    }
    inside = crossed;
  }

  // ---- ray casts ----

  struct RayCallback : btCollisionWorld::RayResultCallback {
    const Impl* impl;
    std::uint32_t mask;
    btVector3 from;
    int collider = -1;
    btVector3 normal{0, 0, 0};
    RayCallback(const Impl* i, std::uint32_t m, const btVector3& f) : impl(i), mask(m), from(f) {
      m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return !isTrigger(o) && (impl->objectLayers(o) & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const btCollisionObject* o = r.m_collisionObject;
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      const int ci = o->getUserIndex2() == kBodyObject ? impl->resolve(o, child) : o->getUserIndex();
      if (ci < 0) return m_closestHitFraction;
      const ColliderRec& c = impl->colliders.items[static_cast<std::uint32_t>(ci)];
      if (!(mask >> c.desc.layer & 1u)) return m_closestHitFraction;
      if (c.shape->isConvex()) {
        btTransform t = o->getWorldTransform();
        if (o->getUserIndex2() == kBodyObject) t = t * local(c);
        btGjkEpaSolver2::sResults res;
        if (btGjkEpaSolver2::SignedDistance(from, 0, static_cast<const btConvexShape*>(c.shape.get()), t, res) < 0)
          return m_closestHitFraction;
      }
      if (r.m_hitFraction < m_closestHitFraction) {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        collider = ci;
        normal = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      }
      return m_closestHitFraction;
    }
  };
};

// ---------------------------------------------------------------------------

World::World(const Settings& settings) : impl_(std::make_unique<Impl>(Settings{})) { setSettings(settings); }
World::~World() = default;

const Settings& World::settings() const { return impl_->settings; }

void World::setSettings(const Settings& wanted) {
  Impl& m = *impl_;
  // A NaN gravity or a zero step would poison every body for good.
  std::vector<std::string> refused;
  const Settings s = sanitized(wanted, m.settings, refused);
  for (const std::string& r : refused) pl::log::error("physics: setting refused, the previous value kept: ", r);
  m.settings = s;
  m.applySolverSettings();
  for (auto& b : m.bodies.items)
    if (b.alive) m.applyBodySettings(b);
  for (auto& c : m.colliders.items)
    if (c.alive && c.own) c.own->setContactProcessingThreshold(s.contactOffset);
}

void World::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
  Impl& m = *impl_;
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
  for (int i = 0; i < objs.size(); ++i) m.world.refreshBroadphaseProxy(objs[i]);
}

bool World::layerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return (impl_->layerMasks[a] >> b & 1u) != 0;
}

std::uint32_t World::layerMask(int layer) const {
  return layer >= 0 && layer < kLayerCount ? impl_->layerMasks[layer] : 0;
}

void World::step(float dt) { impl_->step(dt); }

// ---- bodies ----

BodyId World::createBody(const BodyDesc& desc) {
  Impl& m = *impl_;
  BodyId id = m.bodies.add<BodyId>();
  BodyRec& b = *m.bodies.get(id);
  b.desc = desc;
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(1e-6f, desc.mass), nullptr, b.compound.get());
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(static_cast<int>(id.index));
  b.rb->setUserIndex2(kBodyObject);
  m.configureObject(*b.rb);
  btTransform t = bt(desc.position, desc.rotation);
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  m.updateMass(b);
  m.addBody(b);
  return id;
}

void World::destroyBody(BodyId id) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b) return;
  for (auto& j : m.joints.items)
    if (j.alive && (j.desc.body == id || j.desc.connectedBody == id))
      destroyJoint(JointId{static_cast<std::uint32_t>(&j - m.joints.items.data()), j.generation});
  m.removeFromWorld(b->rb.get());
  std::vector<std::uint32_t> cs = b->colliders;
  for (std::uint32_t ci : cs) {
    ColliderRec& c = m.colliders.items[ci];
    if (c.own) m.removeFromWorld(c.own.get());
    m.colliders.remove(ci);
  }
  m.bodies.remove(id.index);
}

bool World::exists(BodyId id) const { return impl_->bodies.get(id) != nullptr; }

std::uint64_t World::userId(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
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
  return b && !b->rb->isKinematicObject() ? pl(b->rb->getLinearVelocity()) : Vec3{};
}

void World::setVelocity(BodyId id, Vec3 v) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b || m.drivenKinematic(*b)) return;
  b->rb->setLinearVelocity(bt(v));
  m.wake(*b);
}

Vec3 World::angularVelocity(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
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
  if (b) b->pendingDv += bt(dv);
}

void World::setKinematic(BodyId id, bool kinematic) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(id);
  if (!b || b->desc.kinematic == kinematic) return;
  m.removeFromWorld(b->rb.get());
  b->desc.kinematic = kinematic;
  btRigidBody& rb = *b->rb;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  rb.clearForces();
  b->pendingDv.setZero();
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
  if (JointRec* j = m.joints.get(b->hinge)) m.computeInertia(*j);
}

float World::mass(BodyId id) const {
  const BodyRec* b = impl_->bodies.get(id);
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
  BodyRec* b = m.bodies.get(bodyId);
  ColliderId id = m.colliders.add<ColliderId>();
  ColliderRec& c = *m.colliders.get(id);
  c.desc = desc;
  c.desc.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
  c.body = b ? bodyId : BodyId{};
  if (desc.shape == ShapeType::TriangleMesh && b && !m.drivenKinematic(*b))
    pl::log::warn("physics: a triangle-mesh collider on a dynamic body does not move the body; "
                  "use a convex hull or make the body kinematic");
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
  std::unique_ptr<btTriangleMesh> mesh = std::move(c->mesh);
  c->own.reset();
  m.colliders.remove(id.index);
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
  if (!c || c->body.valid()) return;
  btTransform pose = bt(position, rotation);
  if (sameTransform(pose, c->pose)) return;
  c->pose = pose;
  if (!c->moving) {
    // First move: the collider becomes a kinematic mover for good.
    c->moving = true;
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
  c->desc.friction = friction;
  c->desc.restitution = restitution;
}

// ---- joints ----

JointId World::createHinge(const HingeDesc& desc) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.get(desc.body);
  if (!b || m.joints.get(b->hinge)) return {};
  JointId id = m.joints.add<JointId>();
  JointRec& j = *m.joints.get(id);
  j.desc = desc;
  const btTransform frame = m.connectedFrame(j);
  const btTransform body = b->rb->getWorldTransform();
  j.rest = frame.inverse() * body;
  j.anchor = j.rest * bt(desc.anchor);
  j.axis = (j.rest.getBasis() * bt(desc.axis)).safeNormalize();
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
  BodyRec* b = m.bodies.get(j->desc.body);
  m.joints.remove(id.index);
  if (b) {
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
#define PL_JOINT_SET(type, name, field)      \
  void World::name(JointId id, type value) { \
    if (JointRec* j = impl_->joints.get(id)) \
      j->desc.field = value;                 \
  }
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

// ---- queries ----

bool World::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, std::uint32_t mask) const {
  const Impl& m = *impl_;
  const btVector3 dir = bt(direction);
  if (dir.length2() <= 0 || maxDistance <= 0) return false;
  const btVector3 from = bt(origin);
  const btVector3 to = from + dir.normalized() * maxDistance;
  Impl::RayCallback cb(&m, mask, from);
  m.world.rayTest(from, to, cb);
  if (cb.collider < 0) return false;
  const auto ci = static_cast<std::uint32_t>(cb.collider);
  hit.collider = m.colliderId(ci);
  hit.body = m.colliders.items[ci].body;
  hit.point = pl(from.lerp(to, cb.m_closestHitFraction));
  hit.normal = pl(cb.normal.safeNormalize());
  hit.distance = static_cast<float>(cb.m_closestHitFraction * maxDistance);
  return true;
}

const std::vector<ContactEvent>& World::contactEvents() const { return impl_->contactEvents; }
const std::vector<ContactPoint>& World::contactPoints() const { return impl_->contactPoints; }
const std::vector<TriggerEvent>& World::triggerEvents() const { return impl_->triggerEvents; }

ContactPoint World::pointFor(const ContactEvent& e, std::uint32_t i, ColliderId receiver) const {
  ContactPoint p = impl_->contactPoints.at(e.firstPoint + i);
  if (receiver == e.b) p.normal = -p.normal;
  return p;
}

}  // namespace pl::physics
