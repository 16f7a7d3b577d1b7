// The swept sphere of continuous bodies (the ball): the earliest surface it
// moves into during a step, against statics and against the movers of the
// step in their own frames, and every trigger it passes through.
//
// One broadphase query of the box the ball can reach in the step gives the
// candidates that the solid and trigger sweeps share. The sphere only
// translates, so each candidate is cast against directly: boxes and spheres
// analytically (a face of a box, which is most hits: playfield and walls),
// other convex shapes and the edges and corners of boxes by GJK ray casting,
// triangle meshes through Bullet's own sweep.

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.h"

namespace pl::physics {

using namespace detail;

namespace {

struct SweepHit {
  double fraction = 1;
  btVector3 normal{0, 0, 0};
  bool hit = false;
};

// Broadphase proxies overlapping a box.
struct Gather : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>& out;
  explicit Gather(std::vector<const btCollisionObject*>& o) : out(o) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// A sphere of `radius` whose centre moves `p0` → `p0 + d` (the shape's frame)
// against the box of half extents `outer` whose edges are rounded by
// `margin`. 1: a face hit (fraction, axis normal); 0: no contact at all;
// -1: the answer needs the exact rounded shape (edge, corner, or overlap at
// the start).
int castBox(const btVector3& p0, const btVector3& d, const btVector3& outer, double margin, double radius,
            double& fraction, btVector3& normal) {
  double enter = -1e300, exit = 1e300;
  int axis = -1;
  for (int k = 0; k < 3; ++k) {
    const double e = outer[k] + radius;
    if (std::fabs(d[k]) < 1e-300) {
      if (p0[k] < -e || p0[k] > e) return 0;
      continue;
    }
    double t0 = (-e - p0[k]) / d[k], t1 = (e - p0[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = k;
    }
    exit = std::min(exit, t1);
  }
  if (enter > exit || enter > 1 || exit < 0) return 0;
  if (enter < 0 || axis < 0) return -1;  // overlapping at the start
  const btVector3 q = p0 + d * enter;
  for (int j = 0; j < 3; ++j)
    if (j != axis && std::fabs(q[j]) > outer[j] - margin) return -1;
  fraction = enter;
  normal.setZero();
  normal[axis] = d[axis] > 0 ? -1 : 1;
  return 1;
}

// The same against a sphere of `size` (its radius, margin included).
int castSphere(const btVector3& p0, const btVector3& d, double size, double radius, double& fraction,
               btVector3& normal) {
  const double reach = size + radius;
  const double a = d.length2(), b = p0.dot(d), c = p0.length2() - reach * reach;
  if (c < 0) return -1;  // overlapping at the start
  if (a <= 0) return 0;
  const double disc = b * b - a * c;
  if (disc < 0) return 0;
  const double t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return 0;
  fraction = t;
  normal = (p0 + d * t) / reach;
  return 1;
}

// Earliest hit of the sweep sphere (`sphere`, radius `radius`) moving its
// centre `from` → `to` (world) on a convex `shape` at `at`, fraction below
// `best`. The normal points out of the shape.
bool castConvex(const btConvexShape& sphere, double radius, const btVector3& from, const btVector3& to,
                const btConvexShape& shape, const btTransform& at, double best, SweepHit& hit) {
  const btVector3 p0 = at.invXform(from);
  const btVector3 d = at.getBasis().transpose() * (to - from);
  double fraction = 0;
  btVector3 normal;
  int analytic = -1;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      analytic = castBox(p0, d, box.getHalfExtentsWithMargin(), box.getMargin(), radius, fraction, normal);
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      analytic = castSphere(p0, d, static_cast<const btSphereShape&>(shape).getRadius(), radius, fraction, normal);
      break;
    case CYLINDER_SHAPE_PROXYTYPE: {
      // Out of reach of its box: no cast.
      const btVector3 half = static_cast<const btCylinderShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 mid = p0 + d * 0.5;
      const btVector3 out(std::max(std::fabs(mid.x()) - half.x(), 0.0), std::max(std::fabs(mid.y()) - half.y(), 0.0),
                          std::max(std::fabs(mid.z()) - half.z(), 0.0));
      if (out.length() > d.length() * 0.5 + radius + 1e-3) return false;
      break;
    }
    default:
      break;
  }
  if (analytic == 0) return false;
  if (analytic == 1) {
    if (fraction >= best) return false;
    hit = {fraction, at.getBasis() * normal, true};
    return true;
  }
  btVoronoiSimplexSolver simplex;
  btGjkConvexCast cast(&sphere, &shape, &simplex);
  btConvexCast::CastResult r;
  r.m_fraction = best;
  r.m_allowedPenetration = 0;
  if (!cast.calcTimeOfImpact(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                             at, at, r))
    return false;
  if (r.m_normal.length2() <= 1e-4 || r.m_fraction >= best) return false;
  hit = {r.m_fraction, r.m_normal.normalized(), true};
  return true;
}

// Hits of Bullet's own sweep on one concave object (triangle meshes): the
// closest approaching one, or for triggers any.
struct ObjectSweep : btCollisionWorld::ConvexResultCallback {
  btVector3 motion;
  bool approachingOnly;
  SweepHit best;
  ObjectSweep(const btVector3& m, bool approaching) : motion(m), approachingOnly(approaching) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    const btVector3 n = r.m_hitNormalLocal;
    if (approachingOnly && n.dot(motion) >= -0.01 * motion.length()) return m_closestHitFraction;
    if (r.m_hitFraction < best.fraction) {
      best = {r.m_hitFraction, n, true};
      m_closestHitFraction = r.m_hitFraction;
    }
    return m_closestHitFraction;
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

void World::Impl::gatherSweepCandidates(const BodyRec& b, const btVector3& from, const btVector3& to) {
  // The box of the step's motion, with room for a bounce off a moving bat
  // before the second sweep; that sweep gathers again only when it leaves it.
  const double reach = b.sweepRadius * 1.5 + (to - from).length() * 0.5 + 1e-3;
  sweepLo = from;
  sweepHi = from;
  sweepLo.setMin(to);
  sweepHi.setMax(to);
  sweepLo -= btVector3(reach, reach, reach);
  sweepHi += btVector3(reach, reach, reach);
  candidates.clear();
  Gather gather(candidates);
  broadphase.aabbTest(sweepLo, sweepHi, gather);
}

bool World::Impl::sweepCovered(const BodyRec& b, const btVector3& from, const btVector3& to) const {
  const double r = b.sweepRadius;
  for (int k = 0; k < 3; ++k) {
    const double lo = std::min(from[k], to[k]) - r, hi = std::max(from[k], to[k]) + r;
    if (lo < sweepLo[k] || hi > sweepHi[k]) return false;
  }
  return true;
}

bool World::Impl::sweepSolid(const BodyRec& b, const btVector3& from, const btVector3& to, bool withMovers,
                             btVector3& touch) {
  const btCollisionObject* self = b.rb.get();
  const std::uint32_t layers = objectLayers(self);
  const double shrink = b.sweepRadius * kSweepShrink;
  const btVector3 motion = to - from;
  if (motion.length2() < 1e-18) return false;
  if (!sweepCovered(b, from, to)) gatherSweepCandidates(b, from, to);
  const auto& sphere = *b.sweepShape;
  const double radius = sphere.getRadius();
  const BodyRec* owner = ownerBody(self);
  const auto approaching = [&](const btVector3& n) { return n.dot(motion) < -0.01 * motion.length(); };
  SweepHit best;
  best.fraction = 1;
  const auto consider = [&](const btCollisionShape* shape, const btTransform& at, const btCollisionObject* o) {
    SweepHit h;
    if (shape->isConvex()) {
      if (!castConvex(sphere, radius, from, to, *static_cast<const btConvexShape*>(shape), at, best.fraction, h)) return;
    } else {
      ObjectSweep cb(motion, true);
      cb.m_closestHitFraction = best.fraction;
      btCollisionWorld::objectQuerySingle(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(o),
                                          shape, at, cb, 0);
      if (!cb.best.hit) return;
      h = cb.best;
    }
    if (!approaching(h.normal) || h.fraction >= best.fraction) return;
    best = h;
  };
  for (const btCollisionObject* o : candidates) {
    // Not the ball itself, triggers, dynamic bodies, movers (swept in their
    // own frames below), parts of the same body, or layers it does not meet.
    if (o == self || isTrigger(o) || isDynamic(o)) continue;
    if (withMovers && o->getUserIndex3() == 1) continue;
    if (owner && ownerBody(o) == owner) continue;
    if (!layersCollide(layers, objectLayers(o))) continue;
    const btCollisionShape* shape = o->getCollisionShape();
    if (o->getUserIndex2() == kBodyObject && shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      const BodyRec& body = bodies.items[static_cast<std::uint32_t>(o->getUserIndex())];
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const auto ci = body.children[static_cast<std::size_t>(i)];
        if (!layersCollide(layers, 1u << colliders.items[ci].desc.layer)) continue;
        consider(compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), o);
      }
    } else {
      consider(shape, o->getWorldTransform(), o);
    }
  }
  double bestFraction = best.hit ? best.fraction : 2;
  if (best.hit) touch = touchPoint(from, to, best, shrink);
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
      // In the mover's frame the sphere only translates: its shapes are cast
      // against like statics (a mesh through Bullet's sweep).
      SweepHit moverBest;
      moverBest.fraction = std::min(1.0, bestFraction);
      const auto castIn = [&](const btCollisionShape* shape, const btTransform& at) {
        SweepHit h;
        if (shape->isConvex()) {
          if (!castConvex(sphere, radius, l0, l1, *static_cast<const btConvexShape*>(shape), at, moverBest.fraction, h))
            return;
        } else {
          ObjectSweep cb(lm, true);
          cb.m_closestHitFraction = moverBest.fraction;
          btCollisionWorld::objectQuerySingle(&sphere, btTransform(btQuaternion::getIdentity(), l0),
                                              btTransform(btQuaternion::getIdentity(), l1), mv, shape, at, cb, 0);
          if (!cb.best.hit) return;
          h = cb.best;
        }
        if (h.normal.dot(lm) >= -0.01 * lm.length() || h.fraction >= moverBest.fraction) return;
        moverBest = h;
      };
      const btCollisionShape* shape = mv->getCollisionShape();
      if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
          castIn(compound->getChildShape(i), compound->getChildTransform(i));
      } else {
        castIn(shape, btTransform::getIdentity());
      }
      if (moverBest.hit && moverBest.fraction < bestFraction) {
        bestFraction = moverBest.fraction;
        touch = newT * touchPoint(l0, l1, moverBest, shrink);
      }
    }
  }
  return bestFraction <= 1;
}

void World::Impl::sweepTriggers(const BodyRec& b, const btVector3& from, const btVector3& to) {
  const btVector3 motion = to - from;
  if (motion.length2() < 1e-18) return;
  if (!sweepCovered(b, from, to)) gatherSweepCandidates(b, from, to);
  const std::uint32_t layers = objectLayers(b.rb.get());
  const auto& sphere = *b.sweepShape;
  const double radius = sphere.getRadius();
  const auto self = b.children[0];
  for (const btCollisionObject* o : candidates) {
    if (!isTrigger(o) || !layersCollide(layers, objectLayers(o))) continue;
    const btCollisionShape* shape = o->getCollisionShape();
    bool crossedIt = false;
    if (shape->isConvex()) {
      SweepHit h;
      crossedIt = castConvex(sphere, radius, from, to, *static_cast<const btConvexShape*>(shape), o->getWorldTransform(),
                             1.0 + 1e-9, h);
      // A sphere that starts inside the volume is in it all the same.
      if (!crossedIt && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(*shape);
        const btVector3 p = o->getWorldTransform().invXform(from), e = box.getHalfExtentsWithMargin();
        crossedIt = std::fabs(p.x()) < e.x() && std::fabs(p.y()) < e.y() && std::fabs(p.z()) < e.z();
      }
    } else {
      ObjectSweep cb(motion, false);
      btCollisionWorld::objectQuerySingle(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(o),
                                          shape, o->getWorldTransform(), cb, 0);
      crossedIt = cb.best.hit;
    }
    if (!crossedIt) continue;
    const auto ti = static_cast<std::uint32_t>(o->getUserIndex());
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
