/*
 * Runs the physics of a scene and translates between world ids and components. A step carries
 * transforms changed by game code into the world, advances it, writes the poses of non-kinematic
 * bodies back and then delivers the contact and trigger events. The transform version stored at
 * each sync tells a move by game code from one written by the step itself. Colliders sit in a
 * table by world index and bodies in one by user id, and a retired collider keeps its entry until
 * the next reports are out.
 */
#include "platform/physics/physics_system.h"

#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/settings_check.h"

namespace pl::physics {

namespace {
// The scene's "physics" settings block; what is wrong with it keeps the
// default here and is reported by the scene check (scene_check.cpp).
Settings readSettings(const engine::Scene& scene) {
  std::vector<engine::SceneIssue> ignored;
  return readSceneSettings(scene.settings().member("physics"), "settings/physics", ignored);
}
}  // namespace

PhysicsSystem::PhysicsSystem(engine::Scene& scene) : scene_(scene), world_(readSettings(scene)) {
  scratchPoints_.reserve(16);
}

PhysicsSystem::~PhysicsSystem() {
  // Components outlive nothing here: the scene frees its objects first.
  for (auto& t : colliders_)
    if (Collider* c = t.component.get()) c->system_ = nullptr;
  for (RigidBody* b : bodies_)
    if (b) b->system_ = nullptr;
}

PhysicsSystem& physicsOf(const engine::Component& c) { return c.scene().system<PhysicsSystem>(); }

// The whole id is stored beside the component because a world index can be used again: colliderOf
// compares it, so an old id does not find the slot's new owner.
void PhysicsSystem::track(ColliderId id, Collider& c) {
  if (id.index >= colliders_.size()) colliders_.resize(id.index + 1);
  colliders_[id.index] = {id, engine::Ref<Collider>(c), false};
}

// The entry keeps its id and component, so colliderOf still finds them for the exit reports;
// deliverReports empties it afterwards. An id that no longer owns its slot is ignored.
void PhysicsSystem::retire(ColliderId id) {
  if (id.index >= colliders_.size() || colliders_[id.index].id != id) return;
  colliders_[id.index].retired = true;
  retired_.push_back(id.index);
}

// The id is the slot plus one, which leaves 0 to mean no component. Freed ids are used first: with
// three bodies and id 2 given back, the next body gets 2, not 4.
std::uint64_t PhysicsSystem::registerBody(RigidBody& b) {
  if (!freeBodies_.empty()) {
    std::uint64_t id = freeBodies_.back();
    freeBodies_.pop_back();
    bodies_[id - 1] = &b;
    return id;
  }
  bodies_.push_back(&b);
  return bodies_.size();
}
void PhysicsSystem::unregisterBody(std::uint64_t id) {
  if (id == 0 || id > bodies_.size()) return;
  // The slot is emptied rather than erased, since erasing would shift the ids of the bodies behind
  // it. Loops over bodies_ therefore have to skip null entries.
  bodies_[id - 1] = nullptr;
  freeBodies_.push_back(id);
}

Collider* PhysicsSystem::colliderOf(ColliderId id) const {
  if (id.index >= colliders_.size() || colliders_[id.index].id != id) return nullptr;
  return colliders_[id.index].component.get();
}

RigidBody* PhysicsSystem::bodyOf(BodyId id) const {
  if (!id.valid() || !world_.exists(id)) return nullptr;
  std::uint64_t u = world_.userId(id);
  // A user id of 0 or one beyond the table yields null, as does the slot of an unregistered body.
  return u && u <= bodies_.size() ? bodies_[u - 1] : nullptr;
}

// On a miss `hit` is left untouched. When the world reports a collider whose component cannot be
// found, the result is false although point, normal and distance have been filled in.
bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, Hit& hit, std::uint32_t layerMask) {
  RayHit h;
  if (!world_.raycast(origin, direction, maxDistance, h, layerMask)) return false;
  hit.collider = colliderOf(h.collider);
  hit.object = hit.collider ? &hit.collider->object() : nullptr;
  hit.body = bodyOf(h.body);
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  return hit.object != nullptr;
}

// The order matters: reports come last so that handlers see the transforms this step produced. A
// transform they change gets a new version and reaches the world at the start of the next step.
void PhysicsSystem::physicsStep(float dt) {
  syncBeforeStep();
  world_.step(dt);
  syncAfterStep();
  deliverReports();
}

// Transforms moved by game code since the last step reach the world:
// dynamic bodies are teleported, kinematic ones and free colliders are moved
// (so they push what they meet).
void PhysicsSystem::syncBeforeStep() {
  for (RigidBody* b : bodies_) {
    if (!b || !b->id_.valid()) continue;
    const engine::Transform& t = b->transform();
    if (t.version() == b->syncedVersion_) continue;
    if (b->isKinematic) world_.movePose(b->id_, t.position(), t.rotation());
    else world_.teleport(b->id_, t.position(), t.rotation());
    b->syncedVersion_ = t.version();
  }
  for (auto& tracked : colliders_) {
    Collider* c = tracked.component.get();
    // A collider with a body moves with that body, so only free ones are posed from their own
    // transform.
    if (!c || tracked.retired || !c->id_.valid() || c->body_) continue;
    const engine::Transform& t = c->transform();
    if (t.version() == c->syncedVersion_) continue;
    world_.setPose(c->id_, t.position(), t.rotation());
    c->syncedVersion_ = t.version();
  }
}

// The world moved dynamic bodies: their objects follow.
void PhysicsSystem::syncAfterStep() {
  for (RigidBody* b : bodies_) {
    if (!b || !b->id_.valid() || b->isKinematic) continue;
    engine::Transform& t = b->transform();
    t.setPositionAndRotation(world_.position(b->id_), world_.rotation(b->id_));
    // Read after the write above, so that the step's own change does not look like a move by game
    // code and teleport the body at the next sync.
    b->syncedVersion_ = t.version();
  }
}

namespace {
engine::ContactPhase phaseOf(Phase p) {
  switch (p) {
    case Phase::Enter: return engine::ContactPhase::Enter;
    case Phase::Stay: return engine::ContactPhase::Stay;
    case Phase::Exit: return engine::ContactPhase::Exit;
  }
  return engine::ContactPhase::Stay;
}
}  // namespace

// Each report goes to the objects of both colliders, and to the body's
// object when a collider sits below its body.
void PhysicsSystem::deliverReports() {
  const auto& contacts = world_.contactEvents();
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    // Copied and fetched by index, so no reference into the list is held while handlers run.
    const ContactEvent e = contacts[i];
    for (int side = 0; side < 2; ++side) {
      ColliderId self = side == 0 ? e.a : e.b;
      ColliderId other = side == 0 ? e.b : e.a;
      Collider* mine = colliderOf(self);
      Collider* theirs = colliderOf(other);
      // Looked up afresh for each side, because a handler called for the first side may have
      // removed either collider.
      if (!mine || !theirs) continue;
      scratchPoints_.clear();
      for (std::uint32_t p = 0; p < e.pointCount; ++p) {
        // pointFor turns the normal round for collider b, so each receiver gets it pointing into
        // itself.
        ContactPoint cp = world_.pointFor(e, p, self);
        scratchPoints_.push_back({cp.point, cp.normal, cp.separation});
      }
      engine::Contact c;
      c.other = &theirs->object();
      c.otherCollider = theirs;
      c.otherBody = theirs->attachedBody();
      c.collider = mine;
      // The event holds b's velocity minus a's; the sign flip gives each side the other's velocity
      // relative to its own. With a at rest and b moving at +3 along x, a is told +3 and b −3.
      c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
      c.impactSpeed = e.impactSpeed;
      c.points = scratchPoints_;
      engine::Object& receiver = mine->object();
      scene_.deliverContact(receiver, phaseOf(e.phase), c);
      // The body's object is told too, unless it is the collider's own object, which would then
      // get the report twice.
      if (RigidBody* rb = mine->attachedBody(); rb && &rb->object() != &receiver)
        scene_.deliverContact(rb->object(), phaseOf(e.phase), c);
    }
  }
  const auto& triggers = world_.triggerEvents();
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    const TriggerEvent e = triggers[i];
    Collider* trig = colliderOf(e.trigger);
    Collider* other = colliderOf(e.other);
    if (!trig || !other) continue;
    auto deliver = [&](Collider& receiver, Collider& them) {
      // The second call reuses references looked up before the first call's handlers ran, so both
      // are tested again here.
      if (receiver.destroyed() || them.destroyed()) return;
      engine::TriggerEvent te{&them.object(), &them, them.attachedBody()};
      engine::ContactPhase ph = phaseOf(e.phase);
      scene_.deliverTrigger(receiver.object(), ph, te);
      if (RigidBody* rb = receiver.attachedBody(); rb && !rb->destroyed() && &rb->object() != &receiver.object())
        scene_.deliverTrigger(rb->object(), ph, te);
    };
    deliver(*trig, *other);
    deliver(*other, *trig);
  }
  // Retired colliders have had their exit reports.
  for (std::uint32_t i : retired_)
    if (i < colliders_.size() && colliders_[i].retired) colliders_[i] = {};
  // The flag test above spares a slot that track() has refilled since its collider was retired, as
  // the new entry starts unretired.
  retired_.clear();
}

}  // namespace pl::physics
