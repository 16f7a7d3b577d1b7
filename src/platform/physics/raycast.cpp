// Ray casts: the nearest non-trigger hit, skipping colliders that contain
// the origin and the back faces of triangle meshes.

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/world_impl.h"

namespace pl::physics {

using namespace detail;

namespace {

// Gathers the nearest accepted hit of one ray. A refused hit returns m_closestHitFraction
// unchanged, so the cast goes on and can still report something behind it; collider stays -1 until
// a hit is accepted.
struct RayCallback : btCollisionWorld::RayResultCallback {
  const World::Impl* impl;
  std::uint32_t mask;
  btVector3 from;
  int collider = -1;
  btVector3 normal{0, 0, 0};
  RayCallback(const World::Impl* i, std::uint32_t m, const btVector3& f) : impl(i), mask(m), from(f) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  // Coarse test per Bullet object. A body answers with the layers of all its children together, so
  // one matching child lets it through and addSingleResult has to test the layer of the child that
  // was hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !World::Impl::isTrigger(o) && (impl->objectLayers(o) & mask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const btCollisionObject* o = r.m_collisionObject;
    // For a compound the triangle index carries the child index; without it resolve can still name
    // the collider of a body with a single child.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const int ci = o->getUserIndex2() == kBodyObject ? impl->resolve(o, child) : o->getUserIndex();
    if (ci < 0) return m_closestHitFraction;
    const World::Impl::ColliderRec& c = impl->colliders.items[static_cast<std::uint32_t>(ci)];
    if (!(mask >> c.desc.layer & 1u)) return m_closestHitFraction;
    if (c.shape->isConvex()) {
      // A body's transform places the compound, so the collider's own offset comes on top. A
      // negative distance from the origin to the convex shape means the ray starts inside it.
      btTransform t = o->getWorldTransform();
      if (o->getUserIndex2() == kBodyObject) t = t * World::Impl::local(c);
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

}  // namespace

bool World::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, std::uint32_t mask) const {
  const Impl& m = *impl_;
  const btVector3 dir = bt(direction);
  // Written as !(maxDistance > 0) so that NaN fails too; a zero direction could not be normalised.
  if (dir.length2() <= 0 || !(maxDistance > 0) || !std::isfinite(maxDistance) || !std::isfinite(dir.length2()))
    return false;
  const btVector3 from = bt(origin);
  const btVector3 to = from + dir.normalized() * maxDistance;
  RayCallback cb(&m, mask, from);
  m.world.rayTest(from, to, cb);
  if (cb.collider < 0) return false;
  const auto ci = static_cast<std::uint32_t>(cb.collider);
  hit.collider = m.colliderId(ci);
  hit.body = m.colliders.items[ci].body;
  hit.point = pl(from.lerp(to, cb.m_closestHitFraction));
  hit.normal = pl(cb.normal.safeNormalize());
  // The ray is exactly maxDistance long, so the fraction scales straight to units: 0.25 of a 40
  // unit ray is 10.
  hit.distance = static_cast<float>(cb.m_closestHitFraction * maxDistance);
  return true;
}

}  // namespace pl::physics
