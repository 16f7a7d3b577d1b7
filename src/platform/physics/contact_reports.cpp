// Contact and trigger reports of a step: the manifolds Bullet kept, turned
// into enter, stay and exit per collider pair (sorted by pair, so the order
// never depends on memory), with pre-step velocities. The buffers are kept
// between steps: a warm step allocates nothing here.

#include <algorithm>

#include "platform/physics/world_impl.h"

namespace pl::physics {

using namespace detail;

btVector3 World::Impl::pointVelocity(const btCollisionObject* o, const btVector3& p) const {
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

void World::Impl::collectReports() {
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

void World::Impl::buildContactEvents() {
  // Points grouped by pair, in manifold order within a pair (the index breaks
  // ties, which makes the in-place sort as stable as a stable sort).
  order.resize(raw.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    return raw[x].key < raw[y].key || (raw[x].key == raw[y].key && x < y);
  });
  contactEvents.clear();
  contactPoints.clear();
  now.clear();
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
  // Merge with the pairs touching after the previous step. Both lists are
  // sorted by pair, so the reports come out sorted by pair, an exit of a
  // slot's old pair before the enter of its new one.
  std::size_t i = 0, j = 0;
  const auto key = [](const ContactEvent& e) { return PairKey{e.a.index, e.b.index}; };
  const auto exitOf = [&](const ContactEvent& gone) {
    ContactEvent e = gone;
    e.phase = Phase::Exit;
    e.firstPoint = static_cast<std::uint32_t>(contactPoints.size());
    e.pointCount = 0;
    return e;
  };
  while (i < touching.size() || j < now.size()) {
    if (j == now.size() || (i < touching.size() && key(touching[i]) < key(now[j]))) {
      contactEvents.push_back(exitOf(touching[i++]));
    } else if (i == touching.size() || key(now[j]) < key(touching[i])) {
      ContactEvent e = now[j++];
      e.phase = Phase::Enter;
      contactEvents.push_back(e);
    } else {
      const bool same = touching[i].a == now[j].a && touching[i].b == now[j].b;
      ContactEvent e = now[j++];
      if (!same) contactEvents.push_back(exitOf(touching[i]));
      ++i;
      e.phase = same ? Phase::Stay : Phase::Enter;
      contactEvents.push_back(e);
    }
  }
  std::swap(touching, now);
}

void World::Impl::buildTriggerEvents() {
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
  std::swap(inside, crossed);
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
