// The swept sphere of continuous bodies (the ball): the earliest surface it
// moves into during a step, against statics and against the movers of the
// step in their own frames, and every trigger it passes through.

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "platform/physics/world_impl.h"

namespace pl::physics {

using namespace detail;

namespace {

struct SweepHit {
  double fraction = 1;
  btVector3 normal{0, 0, 0};
  bool hit = false;
};

// Closest approaching hit of a swept sphere; skips the body itself,
// triggers, dynamic bodies, movers (swept separately) and masked layers.
struct SolidSweep : btCollisionWorld::ConvexResultCallback {
  const World::Impl* impl;
  const btCollisionObject* self;
  std::uint32_t layers;
  btVector3 motion;
  btMatrix3x3 frame;  // basis of the query frame for object-local normals
  bool skipMovers;
  SweepHit best;
  SolidSweep(const World::Impl* i, const btCollisionObject* s, std::uint32_t l, const btVector3& m,
             const btMatrix3x3& f, bool movers)
      : impl(i), self(s), layers(l), motion(m), frame(f), skipMovers(movers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || World::Impl::isTrigger(o) || World::Impl::isDynamic(o)) return false;
    if (skipMovers && o->getUserIndex3() == 1) return false;
    if (impl->ownerBody(o) && impl->ownerBody(o) == impl->ownerBody(self)) return false;
    return impl->layersCollide(layers, impl->objectLayers(o));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const int ci = r.m_hitCollisionObject->getUserIndex2() == kBodyObject ? impl->resolve(r.m_hitCollisionObject, child)
                                                                        : r.m_hitCollisionObject->getUserIndex();
    if (ci >= 0 &&
        !impl->layersCollide(layers, 1u << impl->colliders.items[static_cast<std::uint32_t>(ci)].desc.layer))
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
  const World::Impl* impl;
  std::uint32_t layers;
  std::vector<int>& hits;
  TriggerSweep(const World::Impl* i, std::uint32_t l, std::vector<int>& out) : impl(i), layers(l), hits(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return World::Impl::isTrigger(o) && impl->layersCollide(layers, impl->objectLayers(o));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    hits.push_back(r.m_hitCollisionObject->getUserIndex());
    return 1;
  }
};

// Sphere centre that touches the surface found by a shrunken sweep: back
// along the motion by the shrink distance, never before the start.
btVector3 touchPoint(const btVector3& from, const btVector3& to, const SweepHit& h, double shrink) {
  const btVector3 motion = to - from;
  const double len = motion.length();
  const btVector3 at = from + motion * h.fraction;
  if (len <= 0) return at;
  const btVector3 dir = motion / len;
  const double cosine = std::max(0.2, -h.normal.dot(dir));
  const double back = std::min(shrink / cosine, h.fraction * len);
  return at - dir * back;
}

}  // namespace

bool World::Impl::sweepSolid(const BodyRec& b, const btVector3& from, const btVector3& to, bool withMovers,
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
      if (lo.x() > amax.x() || lo.y() > amax.y() || lo.z() > amax.z() || hi.x() < amin.x() || hi.y() < amin.y() ||
          hi.z() < amin.z())
        continue;
      SolidSweep cb(this, self, layers, lm, btMatrix3x3::getIdentity(), false);
      btCollisionWorld::objectQuerySingle(b.sweepShape.get(), btTransform(btQuaternion::getIdentity(), l0),
                                          btTransform(btQuaternion::getIdentity(), l1), mv, mv->getCollisionShape(),
                                          btTransform::getIdentity(), cb, 0);
      if (cb.best.hit && cb.best.fraction < bestFraction) {
        bestFraction = cb.best.fraction;
        touch = newT * touchPoint(l0, l1, cb.best, shrink);
      }
    }
  }
  return bestFraction <= 1;
}

void World::Impl::sweepTriggers(const BodyRec& b, const btVector3& from, const btVector3& to) {
  if ((to - from).length2() < 1e-18) return;
  triggerHits.clear();
  TriggerSweep cb(this, objectLayers(b.rb.get()), triggerHits);
  world.convexSweepTest(b.sweepShape.get(), btTransform(btQuaternion::getIdentity(), from),
                        btTransform(btQuaternion::getIdentity(), to), cb, 0);
  const auto self = b.children[0];
  for (int t : triggerHits) {
    const auto ti = static_cast<std::uint32_t>(t);
    crossed.push_back({{ti, self}, colliderId(ti), colliderId(self)});
  }
}

void World::Impl::placeBody(BodyRec& b, const btVector3& centre) {
  btTransform t = b.rb->getWorldTransform();
  t.setOrigin(centre - t.getBasis() * b.sweepCenter);
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  b.rb->activate(true);
}

}  // namespace pl::physics
