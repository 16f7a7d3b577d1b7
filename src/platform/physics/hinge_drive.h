#pragma once
// One-degree-of-freedom hinge integration. Hinged bats and flaps are moved
// kinematically by this drive instead of by a solver constraint: the limit
// is an exact clamp (no overshoot), and the bat cannot be pushed through
// the ball because the ball never moves it by penetration.

namespace pl::physics::detail {

/// Angle and speed of a hinge, radians and radians per second.
struct HingeState {
  double angle = 0;  ///< unbounded (a free spinner keeps counting turns)
  double speed = 0;
};

/// Drive parameters in radians; torques act on `inertia` about the axis.
struct HingeDrive {
  double inertia = 1;
  bool useMotor = false, useSpring = false, useLimits = false, freeSpin = false;
  double motorSpeed = 0, motorForce = 0;
  double spring = 0, damper = 0, springTarget = 0;
  double limitMin = 0, limitMax = 0;
};

/// Advances `s` by `dt` after adding the angular impulse `impulse` (about
/// the axis) collected from contacts in the previous step. Spring and
/// damper are integrated implicitly (stable for any strength); the motor
/// changes the speed by at most force × dt / inertia towards its target;
/// limits clamp the wrapped angle and stop the bat dead.
void integrateHinge(HingeState& s, const HingeDrive& d, double impulse, double dt);

/// `a` wrapped into (−π, π].
double wrapAngle(double a);

}  // namespace pl::physics::detail
