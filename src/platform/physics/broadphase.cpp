#include "platform/physics/broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <new>

namespace pl::physics::detail {

namespace {
bool staticObject(const void* userPtr) {
  const auto* object = static_cast<const btCollisionObject*>(userPtr);
  return object && object->isStaticObject() && !object->isKinematicObject();
}

// Pairs of one new proxy with the leaves of a tree it overlaps.
struct NewPairs : btDbvt::ICollide {
  btDbvtBroadphase* broadphase;
  btDbvtProxy* proxy;
  NewPairs(btDbvtBroadphase* b, btDbvtProxy* p) : broadphase(b), proxy(p) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    if (other == proxy) return;
    broadphase->m_paircache->addOverlappingPair(proxy, other);
    ++broadphase->m_newpairs;
  }
};
}  // namespace

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  if (!staticObject(userPtr))
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  proxy->stage = STAGECOUNT;
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = m_sets[FIXED_SET].insert(volume, proxy);
  // The list of fixed proxies, as the base class keeps it.
  proxy->links[0] = nullptr;
  proxy->links[1] = m_stageRoots[STAGECOUNT];
  if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
  m_stageRoots[STAGECOUNT] = proxy;
  insertedFixed();
  collideWithMoving(proxy, volume);
  return proxy;
}

void Broadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(base);
  if (proxy->stage != STAGECOUNT || !staticObject(proxy->m_clientObject)) {
    btDbvtBroadphase::setAabb(base, aabbMin, aabbMax, dispatcher);
    return;
  }
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  m_sets[FIXED_SET].update(proxy->leaf, volume);
  insertedFixed();
  // Pairs it left are dropped by the base class's clean-up.
  m_needcleanup = true;
  collideWithMoving(proxy, volume);
}

void Broadphase::insertedFixed() {
  // Rebuilding after every eighth of the tree keeps a crowd's insertions
  // near n log n; a table's few hundred statics wait for the next step.
  if (++fixedInserts_ >= std::max(256, m_sets[FIXED_SET].m_leaves / 8)) rebuildFixed();
}

void Broadphase::rebuildFixed() {
  // Top-down splits down to pairs: Bullet's default bottom-up merging of
  // groups of 128 is cubic in the group size.
  m_sets[FIXED_SET].optimizeTopDown(2);
  fixedInserts_ = 0;
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  if (fixedInserts_ > 0) rebuildFixed();
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::collideWithMoving(btDbvtProxy* proxy, const btDbvtVolume& volume) {
  NewPairs pairs(this, proxy);
  m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, volume, pairs);
}

}  // namespace pl::physics::detail
