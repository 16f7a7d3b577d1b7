#pragma once
// The inside of World (private to the physics module): the records behind
// the handles, the Bullet world, and the parts of a step. The step and the
// shapes are in world.cpp, the ball's swept sphere in ball_sweep.cpp, the
// contact and trigger reports in contact_reports.cpp, ray casts in
// raycast.cpp, and the public body, collider and joint calls in body_api.cpp.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/broadphase.h"
#include "platform/physics/hinge_drive.h"
#include "platform/physics/world.h"

namespace pl::physics {

namespace detail {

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

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) {
  btQuaternion r(q.x, q.y, q.z, q.w);
  return r.length2() > 0 ? r.normalized() : btQuaternion::getIdentity();
}
inline btTransform bt(Vec3 p, Quat q) { return btTransform(bt(q), bt(p)); }
inline Vec3 pl(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat pl(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
// Exact comparison of the stored matrices (a quaternion would cost a square root).
inline bool sameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// Bullet works each kinematic object's velocity out of its two poses every
// step (a quaternion difference); most of a table's kinematic objects (bats
// at rest, targets, kickers) have not moved and get zero without it.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void saveKinematicState(btScalar timeStep) override {
    const btVector3 zero(0, 0, 0);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
      if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
      if (sameTransform(body->getInterpolationWorldTransform(), body->getWorldTransform())) {
        body->setLinearVelocity(zero);
        body->setAngularVelocity(zero);
        body->setInterpolationLinearVelocity(zero);
        body->setInterpolationAngularVelocity(zero);
      } else {
        body->saveKinematicState(timeStep);
      }
    }
  }
};

// Records behind generation-checked handles; a removed slot is reused.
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

// A continuous body of this step: where its sweep started and where the
// first sweep placed it.
struct Swept {
  BodyRec* body;
  btVector3 start, placed;
};

}  // namespace detail

struct World::Impl {
  using BodyRec = detail::BodyRec;
  using ColliderRec = detail::ColliderRec;
  using JointRec = detail::JointRec;

  Settings settings;
  std::uint32_t layerMasks[kLayerCount];
  double dampingDt = 0;

  // Bullet's default pools hold 4096 contact manifolds and 4096 pair
  // algorithms (7 MB); a table touches a few dozen at once, a multiball a
  // few hundred at most, and past the pool Bullet takes from the heap.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  detail::Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  } filter;

  detail::Slots<BodyRec> bodies;
  detail::Slots<ColliderRec> colliders;
  detail::Slots<JointRec> joints;

  std::vector<ContactEvent> contactEvents;
  std::vector<ContactPoint> contactPoints;
  std::vector<TriggerEvent> triggerEvents;
  std::vector<ContactEvent> touching;          // pairs touching after the last step
  std::vector<detail::TriggerPair> inside;     // trigger pairs overlapping after the last step
  // Scratch kept between steps so that a step allocates nothing once warm.
  std::vector<detail::RawPoint> raw;
  std::vector<detail::TriggerPair> crossed;
  std::vector<btRigidBody*> movers;            // kinematic objects moving this step
  std::vector<std::uint32_t> movingColliders;  // free colliders that have been moved (indices; stale ones dropped)
  std::vector<detail::Swept> swept;
  std::vector<std::uint32_t> order;
  std::vector<ContactEvent> now;
  std::vector<const btCollisionObject*> candidates;  // of the last gathered sweep box
  btVector3 sweepLo{0, 0, 0}, sweepHi{-1, -1, -1};

  explicit Impl(const Settings& s);
  ~Impl();

  // ---- world.cpp: set-up, lookups, filters, shapes, bodies, hinges, the step ----
  void applySolverSettings();
  ColliderRec* colliderAt(std::uint32_t index);
  BodyRec* bodyAt(std::uint32_t index);
  ColliderId colliderId(std::uint32_t index) const { return {index, colliders.items[index].generation}; }
  BodyId bodyId(std::uint32_t index) const { return {index, bodies.items[index].generation}; }
  /// The collider behind an object and a compound child index (−1 when unknown).
  int resolve(const btCollisionObject* o, int childIndex) const;
  /// Body of an object: its own body, or the body a satellite collider belongs to.
  const BodyRec* ownerBody(const btCollisionObject* o) const;
  std::uint32_t objectLayers(const btCollisionObject* o) const;
  bool layersCollide(std::uint32_t setA, std::uint32_t setB) const;
  static bool isTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
  }
  static bool isDynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  static Impl* implOf(const btCollisionShape* s) { return static_cast<Impl*>(s->getUserPointer()); }
  static bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1);
  static const btCollisionObjectWrapper* colliderWrap(const btCollisionObjectWrapper* w);
  static bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1);
  double friction(const ColliderRec& c) const;
  double restitution(const ColliderRec& c) const;
  std::unique_ptr<btCollisionShape> makeShape(ColliderRec& c, std::uint32_t index);
  static btTransform local(const ColliderRec& c) { return detail::bt(c.desc.center, c.desc.rotation); }
  static bool needsOwnObject(const ColliderRec& c) {
    return !c.body.valid() || c.desc.trigger || c.desc.shape == ShapeType::TriangleMesh;
  }
  void configureObject(btCollisionObject& o) const;
  void removeFromWorld(btRigidBody* rb) {
    if (rb->isInWorld()) world.removeRigidBody(rb);
  }
  /// Creates, removes or refreshes the collider's own Bullet object.
  void realizeOwn(std::uint32_t index);
  btTransform ownerTransform(const ColliderRec& c) const;
  /// Rebuilds a body's compound from its enabled solid colliders.
  void rebuildBody(BodyRec& b);
  void updateMass(BodyRec& b);
  bool drivenKinematic(const BodyRec& b) const { return b.desc.kinematic || joints.get(b.hinge); }
  void addBody(BodyRec& b);
  void applyBodySettings(BodyRec& b);
  void applyDamping(BodyRec& b);
  void wake(BodyRec& b) {
    if (!drivenKinematic(b)) b.rb->activate(true);
  }
  /// Moves a body's satellite colliders (triggers, meshes) with it.
  void syncSatellites(BodyRec& b, bool teleport);
  btTransform connectedFrame(const JointRec& j) const;
  btTransform hingePose(const JointRec& j) const;
  detail::HingeDrive drive(const JointRec& j) const;
  void computeInertia(JointRec& j);
  void collectHingeImpulses();
  void step(float dt);

  // ---- ball_sweep.cpp: the swept sphere of continuous bodies ----
  /// Earliest approaching hit of a continuous body moving its sphere from
  /// `from` to `to` (world), against statics and, in their own frames,
  /// against this step's movers. Gives the touching centre.
  bool sweepSolid(const BodyRec& b, const btVector3& from, const btVector3& to, bool withMovers, btVector3& touch);
  /// Every trigger the sphere passes through from `from` to `to` joins this step's crossings.
  void sweepTriggers(const BodyRec& b, const btVector3& from, const btVector3& to);
  /// The broadphase's objects in the box a sweep `from` → `to` can reach (candidates).
  void gatherSweepCandidates(const BodyRec& b, const btVector3& from, const btVector3& to);
  /// True when the gathered box holds the sweep `from` → `to`.
  bool sweepCovered(const BodyRec& b, const btVector3& from, const btVector3& to) const;
  /// Puts a body's sphere centre at `centre`, keeping its velocity.
  void placeBody(BodyRec& b, const btVector3& centre);

  // ---- contact_reports.cpp ----
  btVector3 pointVelocity(const btCollisionObject* o, const btVector3& p) const;
  void collectReports();
  void buildContactEvents();
  void buildTriggerEvents();
};

}  // namespace pl::physics
