#pragma once
// The broadphase of the physics world (private to the physics module).

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace pl::physics::detail {

/// Bullet's two-tree broadphase, except that an object that can never move
/// (a static collider, trigger or not) goes straight into the fixed tree and
/// is collided only against the moving tree. Static–static pairs never take
/// part in anything, and without this each static inserted at a crowded
/// place visited every static already there: 50,000 colliders at one point
/// cost 2.5 billion visits before the first frame. Leaves with equal boxes
/// stack into a chain when inserted one by one, so the fixed tree is rebuilt
/// balanced before the step after statics joined it (and during a long run
/// of insertions, after every eighth of the tree).
class Broadphase final : public btDbvtBroadphase {
 public:
  /// Proxies of static objects join the fixed tree at once.
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  /// A static object placed elsewhere stays in the fixed tree.
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  /// Rebuilds the fixed tree balanced when statics joined it since the last step.
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

 private:
  void collideWithMoving(btDbvtProxy* proxy, const btDbvtVolume& volume);
  void insertedFixed();
  void rebuildFixed();
  int fixedInserts_ = 0;  // static leaves inserted since the fixed tree was last rebuilt
};

}  // namespace pl::physics::detail
