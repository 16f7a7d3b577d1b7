/*
 * Takes a hinge through one step: the impulse, the spring, the motor and then the limits each work
 * on the speed left by the stage before, so a limit that is hit has the last word.
 */
#include "platform/physics/hinge_drive.h"

#include <algorithm>
#include <cmath>

namespace pl::physics::detail {

double wrapAngle(double a) {
  constexpr double kTwoPi = 6.283185307179586476925286766559;
  constexpr double kOnePi = 3.1415926535897932384626433832795;
  double w = std::fmod(a + kOnePi, kTwoPi);
  // fmod keeps the sign of its dividend, so zero and negative remainders move up a turn: −π gives
  // 0, then 2π, and returns as π.
  if (w <= 0) w += kTwoPi;
  return w - kOnePi;
}

void integrateHinge(HingeState& s, const HingeDrive& d, double impulse, double dt) {
  const double inertia = d.inertia > 1e-12 ? d.inertia : 1e-12;
  double w = s.speed + impulse / inertia;
  if (d.useSpring) {
    // Implicit Euler of I·ω' = −k(θ − θt) − c·ω with θ' = θ + ω·dt.
    w = (inertia * w - dt * d.spring * (s.angle - d.springTarget)) /
        (inertia + dt * d.damper + dt * dt * d.spring);
  }
  if (d.useMotor) {
    double delta = d.motorSpeed - w;
    const double maxDelta = d.motorForce * dt / inertia;
    const bool braking = d.motorSpeed >= 0 ? delta < 0 : delta > 0;
    if (!(d.freeSpin && braking)) w += std::clamp(delta, -maxDelta, maxDelta);
  }
  double angle = s.angle + w * dt;
  if (d.useLimits) {
    const double wrapped = wrapAngle(angle);
    const double lo = std::min(d.limitMin, d.limitMax), hi = std::max(d.limitMin, d.limitMax);
    if (wrapped > hi || wrapped < lo) {
      // Only the overshoot comes off, so full turns stay counted: with limits of ±0.5, 2π + 0.6
      // becomes 2π + 0.5.
      angle += std::clamp(wrapped, lo, hi) - wrapped;
      w = 0;
    }
  }
  s.angle = angle;
  s.speed = w;
}

}  // namespace pl::physics::detail
