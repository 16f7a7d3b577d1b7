/*
 * Keeps a hinge's scene fields and its joint in the physics world in step. Enabling copies the
 * fields into a description and creates the joint; from then on getters read the world, while
 * setters write both the field and the world. While there is no joint, the same accessors work on
 * the fields alone, so values set early are used when the joint is made.
 */
#include "platform/physics/hinge_joint.h"

#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace pl::physics {

PL_DESCRIBE_STRUCT(JointMotor) {
  PL_FIELD(targetVelocity);
  PL_FIELD(force);
  PL_FIELD(freeSpin);
}
PL_DESCRIBE_STRUCT(JointSpring) {
  PL_FIELD(spring);
  PL_FIELD(damper);
  PL_FIELD(targetPosition);
}
PL_DESCRIBE_STRUCT(JointLimits) {
  PL_FIELD(min);
  PL_FIELD(max);
}

PL_REGISTER_COMPONENT(HingeJoint) {
  PL_FIELD(anchor);
  PL_FIELD(axis);
  PL_FIELD(connectedBody);
  PL_FIELD(useMotor);
  PL_FIELD(motor);
  PL_FIELD(useSpring);
  PL_FIELD(spring);
  PL_FIELD(useLimits);
  PL_FIELD(limits);
}

// Null before the joint is created and once the world no longer knows its id, which sends the
// getters back to the fields. It looks the system up with findSystem, so a mere query does not
// depend on one being there.
World* HingeJoint::world() const {
  auto* sys = scene().findSystem<PhysicsSystem>();
  return sys && id_.valid() && sys->world().exists(id_) ? &sys->world() : nullptr;
}

void HingeJoint::onEnable() {
  auto* rb = getComponent<RigidBody>();
  // A valid id_ means the joint is already made, and a second one would orphan the first.
  if (!rb || id_.valid()) return;
  HingeDesc d;
  d.body = rb->ensureBody();
  if (!d.body.valid()) return;
  if (RigidBody* other = connectedBody.get()) d.connectedBody = other->ensureBody();
  // The scale is applied once, here: this class does not pass a later change of the object's scale
  // to an existing joint. The axis goes in unscaled.
  d.anchor = scaled(anchor, transform().lossyScale());
  d.axis = axis;
  d.motor = {motor.targetVelocity, motor.force, motor.freeSpin};
  d.spring = {spring.spring, spring.damper, spring.targetPosition};
  d.limits = {limits.min, limits.max};
  d.useMotor = useMotor;
  d.useSpring = useSpring;
  d.useLimits = useLimits;
  id_ = physicsOf(*this).world().createHinge(d);
}

void HingeJoint::onDisable() {
  // world() has checked that the joint still exists, so one that is already gone is not destroyed
  // again. Clearing id_ lets the next onEnable build a new joint from the fields.
  if (World* w = world()) w->destroyJoint(id_);
  id_ = {};
}

JointMotor HingeJoint::getMotor() const {
  if (World* w = world()) {
    HingeMotor m = w->motor(id_);
    return {m.targetVelocity, m.force, m.freeSpin};
  }
  return motor;
}
void HingeJoint::setMotor(const JointMotor& m) {
  // The field is written even when a joint exists, so the setting survives disabling and enabling.
  motor = m;
  if (World* w = world()) w->setMotor(id_, {m.targetVelocity, m.force, m.freeSpin});
}
JointSpring HingeJoint::getSpring() const {
  if (World* w = world()) {
    HingeSpring s = w->spring(id_);
    return {s.spring, s.damper, s.targetPosition};
  }
  return spring;
}
void HingeJoint::setSpring(const JointSpring& s) {
  spring = s;
  if (World* w = world()) w->setSpring(id_, {s.spring, s.damper, s.targetPosition});
}
JointLimits HingeJoint::getLimits() const {
  if (World* w = world()) {
    HingeLimits l = w->limits(id_);
    return {l.min, l.max};
  }
  return limits;
}
void HingeJoint::setLimits(const JointLimits& l) {
  limits = l;
  if (World* w = world()) w->setLimits(id_, {l.min, l.max});
}
bool HingeJoint::getUseMotor() const { return world() ? world()->useMotor(id_) : useMotor; }
void HingeJoint::setUseMotor(bool on) {
  useMotor = on;
  if (World* w = world()) w->setUseMotor(id_, on);
}
bool HingeJoint::getUseSpring() const { return world() ? world()->useSpring(id_) : useSpring; }
void HingeJoint::setUseSpring(bool on) {
  useSpring = on;
  if (World* w = world()) w->setUseSpring(id_, on);
}
bool HingeJoint::getUseLimits() const { return world() ? world()->useLimits(id_) : useLimits; }
void HingeJoint::setUseLimits(bool on) {
  useLimits = on;
  if (World* w = world()) w->setUseLimits(id_, on);
}
float HingeJoint::angle() const { return world() ? world()->angle(id_) : 0.0f; }
float HingeJoint::velocity() const { return world() ? world()->angularSpeed(id_) : 0.0f; }

}  // namespace pl::physics
