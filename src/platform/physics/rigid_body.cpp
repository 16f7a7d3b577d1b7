/*
 * Binds a component's scene fields to a body in the physics world. ensureBody is the hub: it
 * builds the world body from the fields on first need, and setters call it before they pass a
 * value on. The velocity getters do not create a body and answer zero without one. onDisable
 * releases the attached colliders, destroys the body and clears both ids, so a later ensureBody
 * starts afresh. syncedVersion_ is noted again after each pose that body and transform have been
 * given together.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/shape_check.h"

namespace pl::physics {

PL_REGISTER_COMPONENT(RigidBody) {
  PL_FIELD(mass);
  PL_FIELD(drag);
  PL_FIELD(angularDrag);
  PL_FIELD(useGravity);
  PL_FIELD(isKinematic);
  PL_FIELD(continuous);
}

// Gives one fault at a time, mass first: mass 0 with drag -1 reports the mass alone.
std::string RigidBody::fault() const {
  if (!std::isfinite(mass) || mass <= 0)
    return "RigidBody.mass " + describeNumber(mass) + " is not above 0; the body moves as mass 1, give a positive mass";
  if (!std::isfinite(drag) || drag < 0 || !std::isfinite(angularDrag) || angularDrag < 0)
    return "RigidBody.drag " + describeNumber(drag) + " / angularDrag " + describeNumber(angularDrag) +
           " must be 0 or more; give 0 for none";
  return {};
}

BodyId RigidBody::ensureBody() {
  // Returns the existing id, or an invalid one when the object is destroyed or inactive, so
  // callers must test valid(). The component's own enabled state is not asked here.
  if (id_.valid() || destroyed() || !object().activeInHierarchy()) return id_;
  system_ = &physicsOf(*this);
  // Logged once per component, however often its body is made again; the body is still created,
  // from the replaced values below.
  if (std::string f = fault(); !f.empty() && !faultLogged_) {
    log::error("scene ", scene().name(), ": ", object().path(), ": ", f);
    faultLogged_ = true;
  }
  userId_ = system_->registerBody(*this);
  BodyDesc d;
  d.position = transform().position();
  d.rotation = transform().rotation();
  // Bad fields are replaced for the world but left as they are in the component: a NaN mass
  // becomes 1, a drag of -2 becomes 0.
  d.mass = std::isfinite(mass) && mass > 0 ? mass : 1;
  d.drag = std::isfinite(drag) && drag > 0 ? drag : 0;
  d.angularDrag = std::isfinite(angularDrag) && angularDrag > 0 ? angularDrag : 0;
  d.useGravity = useGravity;
  d.kinematic = isKinematic;
  d.continuous = continuous;
  d.userId = userId_;
  id_ = system_->world().createBody(d);
  syncedVersion_ = transform().version();
  return id_;
}

void RigidBody::onEnable() {
  ensureBody();
  // Colliders enabled before this body existed followed the object alone;
  // they now belong to the body.
  object().forEachInTree([this](engine::Object& o) {
    // Colliders that already point at this body, or that have no world collider yet, need no
    // rebuild.
    for (Collider* c : o.getComponents<Collider>())
      if (c->isActiveAndEnabled() && c->body_ != this && c->id_.valid()) c->rebuild();
  }, false);
}

void RigidBody::onDisable() {
  // Makes a second call harmless, as when onDestroy follows onDisable.
  if (!system_ || !id_.valid()) return;
  // The world drops the body's colliders with it; they rebuild when enabled.
  for (Collider* c : std::vector<Collider*>(attached_)) c->release();
  // The loop above runs over a copy, so attached_ may change while colliders are released; what is
  // left is dropped here.
  attached_.clear();
  system_->world().destroyBody(id_);
  system_->unregisterBody(userId_);
  id_ = {};
  userId_ = 0;
}

// A disabled body gets no onDisable on destroy, but setters and colliders
// may have made its world body again meanwhile.
void RigidBody::onDestroy() { onDisable(); }

void RigidBody::attach(Collider& c) {
  // A collider that attaches twice is listed once, so onDisable releases it once.
  if (std::find(attached_.begin(), attached_.end(), &c) == attached_.end()) attached_.push_back(&c);
}
void RigidBody::detach(Collider& c) { std::erase(attached_, &c); }

Vec3 RigidBody::velocity() const { return id_.valid() ? system_->world().velocity(id_) : Vec3{}; }
void RigidBody::setVelocity(Vec3 v) {
  if (ensureBody().valid()) system_->world().setVelocity(id_, v);
}
Vec3 RigidBody::angularVelocity() const { return id_.valid() ? system_->world().angularVelocity(id_) : Vec3{}; }
void RigidBody::setAngularVelocity(Vec3 v) {
  if (ensureBody().valid()) system_->world().setAngularVelocity(id_, v);
}
void RigidBody::addVelocityChange(Vec3 dv) {
  if (ensureBody().valid()) system_->world().addVelocityChange(id_, dv);
}
void RigidBody::setKinematic(bool kinematic) {
  // The field is written first, so a body that ensureBody creates here already starts with the new
  // value.
  isKinematic = kinematic;
  if (ensureBody().valid()) system_->world().setKinematic(id_, kinematic);
}
void RigidBody::setUseGravity(bool on) {
  useGravity = on;
  if (ensureBody().valid()) system_->world().setUseGravity(id_, on);
}
void RigidBody::setMass(float m) {
  mass = m;
  if (std::isfinite(m) && m > 0 && ensureBody().valid()) system_->world().setMass(id_, m);
}
void RigidBody::setDrag(float linear, float angular) {
  drag = linear;
  angularDrag = angular;
  // Same rule as in ensureBody: NaN, infinity and negative drags count as 0.
  const auto sane = [](float d) { return std::isfinite(d) && d > 0 ? d : 0.0f; };
  if (ensureBody().valid()) system_->world().setDrag(id_, sane(linear), sane(angular));
}

void RigidBody::teleport(Vec3 position, Quat rotation) {
  // The transform goes first, because ensureBody reads its pose if the body has yet to be made.
  transform().setPositionAndRotation(position, rotation);
  if (ensureBody().valid()) {
    system_->world().teleport(id_, position, rotation);
    syncedVersion_ = transform().version();
  }
}

void RigidBody::movePosition(Vec3 position, Quat rotation) {
  if (!ensureBody().valid()) return;
  // The world gets the pose as a target for the next step, not as a jump; without a body the
  // transform is left alone too.
  system_->world().movePose(id_, position, rotation);
  transform().setPositionAndRotation(position, rotation);
  syncedVersion_ = transform().version();
}

}  // namespace pl::physics
