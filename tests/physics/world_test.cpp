// Behaviour of the physics world the game relies on: restitution at full
// speed, hinge strokes, triggers crossed within one step, the layer
// matrix, pause by kinematic switching, contact reports, rays, handles and
// bit-exact determinism.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "physics/physics_fixture.h"

namespace pl::physics::test {
namespace {

// A ball in free flight (no gravity, no playfield) shot at a wall.
struct FlightFixture {
  World w{tableSettings()};
  BodyId ball;
  explicit FlightFixture(float restitution, Vec3 at = {0, 0, 1}) {
    ball = addBall(w, at, restitution);
    // Without gravity the ball flies straight, so the speed read after a bounce differs from the
    // approach speed by the hit and not by a fall.
    w.setUseGravity(ball, false);
  }
};

// ---- restitution ----

struct BounceCase {
  float restitution;
  float speed;
};

class Bounce : public testing::TestWithParam<BounceCase> {};

TEST_P(Bounce, OutgoingSpeedFollowsRestitution) {
  const auto [e, speed] = GetParam();
  // The ball and the wall get the same restitution, so the expected ratio is that value whether
  // the world averages the two or takes the larger or the smaller.
  FlightFixture f(e);
  addWall(f.w, {0, 0, -0.0025f}, {0.5f, 0.5f, 0.0025f}, e);  // thin wall, face at z = 0
  // The gap between ball and wall grows with speed to keep a few steps of flight before the hit:
  // at 50 it is 0.25 units, or 5 ms, while at 1 the minimum of 0.05 units takes 50 ms.
  f.w.teleport(f.ball, {0, 0, kBallRadius + std::fmax(0.05f, speed * 0.005f)}, {});
  f.w.setVelocity(f.ball, {0, 0, -speed});
  // Flight time to the wall plus 20 ms, so that the velocity is read well after the contact is
  // over.
  run(f.w, std::fmax(0.05f, speed * 0.005f) / speed + 0.02f);
  const Vec3 v = f.w.velocity(f.ball);
  std::printf("restitution %.2f speed %5.1f: out %.4f ratio %.4f\n", e, speed, v.z, v.z / speed);
  // The centre must be in front of the face at z = 0; a ball that went through the wall or stuck
  // inside it fails here.
  EXPECT_GT(f.w.position(f.ball).z, 0.0f);
  EXPECT_NEAR(v.z / speed, e, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Bounce,
                         testing::Values(BounceCase{0.3f, 1}, BounceCase{0.3f, 25}, BounceCase{0.3f, 50},
                                         BounceCase{0.6f, 1}, BounceCase{0.6f, 5}, BounceCase{0.6f, 25},
                                         BounceCase{0.6f, 50}, BounceCase{0.9f, 1}, BounceCase{0.9f, 25},
                                         BounceCase{0.9f, 50}));

TEST(Bounce, ObliqueHitOnThePlayfieldKeepsTheNormalRestitution) {
  for (float speed : {5.0f, 25.0f, 50.0f}) {
    World w(tableSettings());
    addFloor(w);
    addWall(w, {0, 0.1f, -0.0025f}, {2, 0.1f, 0.0025f}, 0.6f);
    // At 45 degrees the speed splits evenly into a part along the wall and a part into it, and
    // restitution applies to the second alone.
    const Vec3 dir = Vec3{1, 0, -1}.normalized();
    const float lead = std::fmax(0.1f, speed * 0.006f);
    // Starts from the position where the ball would touch both floor and wall and backs off along
    // the path, so it arrives there after lead / speed: at 50 the lead is 0.3 units, or 6 ms.
    BodyId ball = addBall(w, Vec3{0, kBallRadius, kBallRadius} - dir * lead, 0.6f);
    w.setVelocity(ball, dir * speed);
    run(w, lead / speed + 0.01f);
    // Compares normal components only: 0.7071 is the cosine of 45 degrees, so a shot at 50
    // approaches at 35.4 and should leave at about 21.2.
    const float in = speed * 0.7071f, out = w.velocity(ball).z;
    std::printf("oblique 45 deg speed %4.1f: normal ratio %.4f, height %.5f\n", speed, out / in,
                w.position(ball).y - kBallRadius);
    EXPECT_NEAR(out / in, 0.6f, 0.03f) << speed;
    // The ball rolls on the floor while it hits the wall; the impact may lift its centre by less
    // than a fifth of its radius.
    EXPECT_LT(w.position(ball).y, 1.2f * kBallRadius);
  }
}

TEST(BounceThreshold, SlowerApproachDoesNotBounce) {
  for (float speed : {0.03f, 0.2f}) {
    // The gap is just 0.2 mm, so even the slow ball at 0.03 touches the wall after about 7 ms of
    // the 50 ms run.
    FlightFixture f(0.8f, {0, 0, kBallRadius + 0.0002f});
    addWall(f.w, {0, 0, -0.0025f}, {0.5f, 0.5f, 0.0025f}, 0.8f);
    f.w.setVelocity(f.ball, {0, 0, -speed});
    run(f.w, 0.05f);
    const float out = f.w.velocity(f.ball).z;
    // The world's own threshold picks the expectation: below it the approach must be absorbed, at
    // or above it the full restitution of 0.8 applies.
    if (speed < tableSettings().bounceThreshold) EXPECT_NEAR(out, 0.0f, 1e-3f) << speed;
    else EXPECT_NEAR(out / speed, 0.8f, 0.03f) << speed;
  }
}

// ---- hinge strokes ----

struct Stroke {
  // Stays −1 if the top is not reached, which also fails the lower bounds the tests put on it.
  int stepsToTop = -1;
  float minAngle = 0, maxAngle = -180;
};

// Switches the motor on and leaves it on. Upward strokes have negative angles, so the top is −60.
// The loop runs for all maxSteps even after the top is reached, so a later overshoot still shows
// up in minAngle.
Stroke strokeUp(World& w, const Flipper& f, int maxSteps) {
  Stroke s;
  w.setUseMotor(f.hinge, true);
  for (int i = 1; i <= maxSteps; ++i) {
    w.step(kStep);
    const float a = w.angle(f.hinge);
    s.minAngle = std::fmin(s.minAngle, a);
    s.maxAngle = std::fmax(s.maxAngle, a);
    if (s.stepsToTop < 0 && a <= -60.0f) s.stepsToTop = i;
  }
  return s;
}

TEST(FlipperStroke, ReachesTheLimitInTheMotorTimeAndStopsDead) {
  World w(tableSettings());
  Flipper f = addFlipper(w, {0, 0, 0}, -1800, 100);
  const Stroke s = strokeUp(w, f, 100);
  // 60° at 1800°/s is 33.3 ms, plus about 9 ms to reach full speed
  // (100 torque on an inertia of 0.03 about the pivot).
  std::printf("stroke: %d steps (%.1f ms) to the top, lowest %.4f deg\n", s.stepsToTop, s.stepsToTop * 2.0,
              s.minAngle);
  // At full speed from the start the stroke would take 33.3 / 2 = 16.7 steps, so fewer than 17
  // means the motor exceeds its target speed. The upper bound of 24 steps, 48 ms, leaves room for
  // the spin-up.
  EXPECT_GE(s.stepsToTop, 17);
  EXPECT_LE(s.stepsToTop, 24);
  // Exact comparison on purpose: the bat has to stand on the limit itself, not a rounding error
  // before or past it.
  EXPECT_EQ(s.minAngle, -60.0f);
  EXPECT_EQ(w.angularSpeed(f.hinge), 0.0f);
}

TEST(FlipperStroke, WeakMotorTakesLongerAndBallHitDoesNotPushPastTheStops) {
  World w(tableSettings());
  addFloor(w);
  // A torque of 6 instead of 100 makes the spin-up dominate the stroke, hence the 200 steps
  // allowed below.
  Flipper f = addFlipper(w, {0, 0.001f, 0}, -1800, 6);
  const Stroke weak = strokeUp(w, f, 200);
  EXPECT_GT(weak.stepsToTop, 24);
  // Held at the top, hit hard on its upper face: it may give way, never past −60°.
  Vec3 tip = w.rotation(f.body) * Vec3{0.25f, 0, -0.02f - kBallRadius} + w.position(f.body);
  // The ball starts 0.3 units back along its 45 degree path, so at 50 it arrives after 6 ms, or
  // three steps. The motor is still on from strokeUp.
  BodyId ball = addBall(w, tip + Vec3{-0.3f, 0, -0.3f} * 0.7071f);
  w.setVelocity(ball, Vec3{0.7071f, 0, 0.7071f} * 50);
  float lowest = 0;
  for (int i = 0; i < 100; ++i) {
    w.step(kStep);
    lowest = std::fmin(lowest, w.angle(f.hinge));
  }
  EXPECT_GE(lowest, -60.0f);
}

TEST(FlipperStroke, SpringReturnsTheBatToRestWithoutPassingTheStop) {
  World w(tableSettings());
  Flipper f = addFlipper(w, {0, 0, 0});
  strokeUp(w, f, 40);
  w.setUseMotor(f.hinge, false);
  int back = -1;
  // Begins at the top angle, so the maximum records how far the bat comes back; anything above 0
  // would mean it passed its rest stop.
  float highest = -60;
  for (int i = 1; i <= 500; ++i) {
    w.step(kStep);
    highest = std::fmax(highest, w.angle(f.hinge));
    if (back < 0 && w.angle(f.hinge) >= 0.0f) back = i;
  }
  std::printf("return: %d steps (%.1f ms)\n", back, back * 2.0);
  EXPECT_GT(back, 0);
  EXPECT_EQ(highest, 0.0f);
  EXPECT_EQ(w.angle(f.hinge), 0.0f);
}

TEST(Hinge, FreeSpinMotorDoesNotBrakeAndLimitsCanBeSwitched) {
  World w(tableSettings());
  BodyDesc b;
  b.useGravity = false;
  BodyId flap = w.createBody(b);
  ColliderDesc d;
  d.halfExtents = {0.1f, 0.1f, 0.005f};
  // The centre is half the flap's height below the origin, so the flap hangs from the hinge by its
  // upper edge.
  d.center = {0, -0.1f, 0};
  w.createCollider(flap, d);
  HingeDesc h;
  h.body = flap;
  h.axis = {1, 0, 0};
  h.motor = {720, 10, true};
  h.useMotor = true;
  JointId j = w.createHinge(h);
  run(w, 0.2f);
  EXPECT_NEAR(w.angularSpeed(j), 720.0f, 0.01f);
  w.setMotor(j, {0, 10, true});  // free spin: a zero target does not brake
  run(w, 0.1f);
  EXPECT_NEAR(w.angularSpeed(j), 720.0f, 0.01f);
  // The flap is still spinning when the limits come on, so they have to catch a moving body and
  // not merely hold a resting one.
  w.setLimits(j, {-10, 10});
  w.setUseLimits(j, true);
  run(w, 0.1f);
  EXPECT_LE(std::fabs(w.angle(j)), 10.0f);
  // With a zero target the free-spinning motor does not drive the flap again, so it must have come
  // to a full stop inside the limits.
  EXPECT_EQ(w.angularSpeed(j), 0.0f);
}

// ---- triggers ----

TEST(Trigger, FastBallCrossingAThinVolumeEntersAndLeavesOnce) {
  for (float speed : {25.0f, 50.0f}) {
    World w(tableSettings());
    ColliderDesc d;
    d.halfExtents = {0.5f, 0.5f, 0.0025f};  // 5 mm thick
    d.trigger = true;
    ColliderId gate = w.createCollider({}, d);
    // Seeded inside the speed loop, so both speeds get the same angles and crossing points.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> angle(-45, 45), x(-0.2f, 0.2f);
    int enters = 0, exits = 0, others = 0;
    const int shots = kShots / 5;
    for (int s = 0; s < shots; ++s) {
      const float a = angle(rng) * kDegToRad;
      const Vec3 dir{std::sin(a), 0, -std::cos(a)};
      // Aims at a random point on the gate's mid-plane from 0.3 units before it. Crossing points
      // stay within 0.2 of the centre, well inside the half-width of 0.5.
      BodyId ball = addBall(w, Vec3{x(rng), 0, 0} - dir * 0.3f);
      w.setUseGravity(ball, false);
      w.setVelocity(ball, dir * speed);
      // Covers 0.6 units, so the ball ends as far behind the gate as it began in front, plus three
      // spare steps. At 50 it moves 0.1 units per step, twenty times the gate's thickness, so a
      // check of end positions alone would miss it.
      for (int i = 0; i < 0.6f / speed / kStep + 3; ++i) {
        w.step(kStep);
        for (const TriggerEvent& e : w.triggerEvents()) {
          // An event for another trigger or another ball goes here, so a mix-up cannot hide in the
          // enter and exit totals.
          if (e.trigger != gate || e.otherBody != ball) ++others;
          else if (e.phase == Phase::Enter) ++enters;
          else ++exits;
        }
      }
      w.destroyBody(ball);
      // One more step after the ball is destroyed collects an exit reported that late; a second
      // exit for a ball that already left would push the total over the number of shots.
      w.step(kStep);
      for (const TriggerEvent& e : w.triggerEvents()) exits += e.phase == Phase::Exit;
    }
    EXPECT_EQ(enters, shots) << speed;
    EXPECT_EQ(exits, shots) << speed;
    EXPECT_EQ(others, 0);
  }
}

TEST(Trigger, KinematicFlapCrossingAVolumeIsReported) {
  World w(tableSettings());
  ColliderDesc counter;
  counter.halfExtents = {0.05f, 0.02f, 0.05f};
  counter.center = {0, -0.15f, 0};
  counter.trigger = true;
  ColliderId lap = w.createCollider({}, counter);
  BodyDesc b;
  b.useGravity = false;
  BodyId flap = w.createBody(b);
  ColliderDesc d;
  d.halfExtents = {0.04f, 0.08f, 0.003f};
  d.center = {0, -0.1f, 0};
  w.createCollider(flap, d);
  HingeDesc h;
  h.body = flap;
  h.axis = {1, 0, 0};
  h.motor = {1080, 50, false};
  h.useMotor = true;
  w.createHinge(h);
  int exits = 0;
  for (int i = 0; i < 1000; ++i) {  // two seconds at three turns per second
    w.step(kStep);
    for (const TriggerEvent& e : w.triggerEvents()) exits += e.trigger == lap && e.phase == Phase::Exit;
  }
  // 1080 degrees per second is three turns per second, so two seconds give six passes. The flap
  // starts inside the volume and needs time to spin up, hence the tolerance of one.
  EXPECT_NEAR(exits, 6, 1);
}

// ---- layers ----

TEST(Layers, MatrixAppliesToContactsTriggersAndRays) {
  World w(tableSettings());
  ColliderDesc wall;
  wall.halfExtents = {0.5f, 0.5f, 0.0025f};
  wall.layer = 8;
  ColliderId solid = w.createCollider({}, wall);
  wall.center = {0, 0, -0.5f};
  wall.trigger = true;
  wall.layer = 12;
  w.createCollider({}, wall);
  BodyId ball = addBall(w, {0, 0, 0.3f});
  w.setUseGravity(ball, false);
  // addBall returns the body and not its collider, so the handle is built by hand: wall, trigger
  // and ball were created in that order, which puts the ball two slots after the wall. A collider
  // created in between would break this.
  const ColliderId ballCollider{solid.index + 2, 1};
  w.setLayer(ballCollider, 9);
  w.setLayerCollision(9, 8, false);
  w.setLayerCollision(9, 12, false);
  // Set as (9, 8) and read as (8, 9): the matrix has to be symmetric.
  EXPECT_FALSE(w.layerCollision(8, 9));
  EXPECT_TRUE(w.layerCollision(9, 10));
  w.setVelocity(ball, {0, 0, -25});
  int events = 0;
  for (int i = 0; i < 30; ++i) {
    w.step(kStep);
    events += static_cast<int>(w.contactEvents().size() + w.triggerEvents().size());
  }
  EXPECT_EQ(events, 0);
  // 30 steps at 25 carry the ball 1.5 units, from 0.3 to about −1.2, past both the wall at 0 and
  // the trigger at −0.5.
  EXPECT_LT(w.position(ball).z, -0.6f);
  RayHit hit;
  // The same ray twice: with the mask of layer 9 the wall on layer 8 is skipped, with that of
  // layer 0 it is hit.
  EXPECT_FALSE(w.raycast({0, 0, 1}, {0, 0, -1}, 2, hit, w.layerMask(9)));
  EXPECT_TRUE(w.raycast({0, 0, 1}, {0, 0, -1}, 2, hit, w.layerMask(0)));
  // Repeats the shot with the pair enabled again, which shows that the earlier pass came from the
  // matrix and not from tunnelling.
  w.setLayerCollision(9, 8, true);
  w.teleport(ball, {0, 0, 0.3f}, {});
  w.setVelocity(ball, {0, 0, -25});
  run(w, 0.05f);
  EXPECT_GT(w.position(ball).z, 0.0f);
}

// ---- pause by kinematic switching ----

TEST(Kinematic, FrozenBallKeepsItsPlaceAndResumesExactly) {
  const auto flight = [](bool pause) {
    World w(tableSettings());
    BodyId ball = addBall(w, {0, 1, 0});
    w.setVelocity(ball, {1.25f, 3.5f, -2});
    w.setAngularVelocity(ball, {30, 0, 10});
    run(w, 0.1f);
    if (pause) {
      // Velocities must be saved before the switch, because a kinematic body reads back zero
      // velocity.
      const Vec3 v = w.velocity(ball), av = w.angularVelocity(ball), p = w.position(ball);
      w.setKinematic(ball, true);
      run(w, 0.2f);
      EXPECT_EQ(w.position(ball), p);
      EXPECT_EQ(w.velocity(ball), Vec3{});
      w.setKinematic(ball, false);
      // Restored after the body is dynamic again, and before the next step, so no step runs with
      // the velocities lost.
      w.setVelocity(ball, v);
      w.setAngularVelocity(ball, av);
      EXPECT_EQ(w.velocity(ball), v);
    }
    run(w, 0.1f);
    return w.position(ball);
  };
  const Vec3 straight = flight(false), paused = flight(true);
  // Compared bit for bit: the paused flight must run the same 0.2 s of motion as the straight one,
  // with no drift from the 0.2 s of standing still.
  EXPECT_EQ(straight, paused);
}

TEST(Velocity, WritesAreImmediateAndChangesMassIndependentAtTheNextStep) {
  World w(tableSettings());
  BodyId light = addBall(w, {0, 1, 0}), heavy = addBall(w, {1, 1, 0});
  w.setMass(heavy, 50);
  for (BodyId b : {light, heavy}) {
    w.setUseGravity(b, false);
    w.setVelocity(b, {1, 0, 0});
    EXPECT_EQ(w.velocity(b), (Vec3{1, 0, 0}));
    w.addVelocityChange(b, {0, 0, 2});
    // The change is queued until the next step, so a read in between still gives the velocity
    // written before.
    EXPECT_EQ(w.velocity(b), (Vec3{1, 0, 0}));
  }
  w.step(kStep);
  EXPECT_NEAR(w.velocity(light).z, 2.0f, 1e-6f);
  // A body of mass 50 gains the same 2 units per second as the light one, so this is a change of
  // velocity and not an impulse.
  EXPECT_NEAR(w.velocity(heavy).z, 2.0f, 1e-6f);
}

TEST(Kinematic, MovingFreeColliderPushesTheBall) {
  World w(tableSettings());
  addFloor(w);
  ColliderDesc rod;
  rod.halfExtents = {0.05f, 0.05f, 0.05f};
  ColliderId plunger = w.createCollider({}, rod);
  w.teleport(plunger, {0, 0.05f, -0.2f}, {});
  // Leaves 1 mm between the rod's front face and the ball, so they are apart while the ball
  // settles.
  BodyId ball = addBall(w, {0, kBallRadius, -0.2f + 0.05f + kBallRadius + 0.001f});
  run(w, 0.1f);
  // Snap forward at 5 units per second for 20 ms.
  for (int i = 1; i <= 10; ++i) {
    // The pose is computed from the start and not accumulated: 0.01 units per 2 ms step is 5 units
    // per second, and the rod ends at z = −0.1.
    w.setPose(plunger, {0, 0.05f, -0.2f + 0.01f * static_cast<float>(i)}, {});
    w.step(kStep);
  }
  EXPECT_GT(w.velocity(ball).z, 4.0f);
}

// ---- contacts ----

TEST(Contacts, BumperSeesImpactSpeedAndNormalsIntoEachSide) {
  World w(tableSettings());
  addFloor(w);
  ColliderDesc post;
  post.shape = ShapeType::Cylinder;
  post.radius = 0.1f;
  post.height = 0.1f;
  post.center = {0, 0.05f, 0};
  ColliderId bumper = w.createCollider({}, post);
  BodyId ball = addBall(w, {0, kBallRadius, 0.5f});
  // Lets the ball settle on the floor before it is shot.
  run(w, 0.02f);
  w.setVelocity(ball, {0, 0, -7});
  bool seen = false;
  for (int i = 0; i < 100 && !seen; ++i) {
    // Taken before the step, since the velocity afterwards already contains the bounce.
    const float before = w.velocity(ball).length();
    w.step(kStep);
    for (const ContactEvent& e : w.contactEvents()) {
      // Skips the floor contact and contacts that merely continue.
      if (e.phase != Phase::Enter || (e.a != bumper && e.b != bumper)) continue;
      seen = true;
      // The bumper can be either side of the pair, so the ball's side is whichever one is left.
      const ColliderId ballSide = e.a == bumper ? e.b : e.a;
      EXPECT_NEAR(e.impactSpeed, before, 2e-3f);  // pre-step speed, not the bounce
      EXPECT_GT(e.impactSpeed, 6.5f);
      ASSERT_GT(e.pointCount, 0u);
      const ContactPoint intoBumper = w.pointFor(e, 0, bumper), intoBall = w.pointFor(e, 0, ballSide);
      EXPECT_NEAR(intoBumper.normal.z, -1.0f, 1e-3f);  // from the ball into the bumper
      EXPECT_NEAR(intoBall.normal.z, 1.0f, 1e-3f);
      EXPECT_NEAR(intoBumper.point.z, 0.1f, 2e-3f);
    }
  }
  // Without this the test would pass when no contact is reported, as the checks above sit inside
  // the event loop.
  EXPECT_TRUE(seen);
}

TEST(Contacts, RestingBallStaysEveryStepAndDisabledColliderExits) {
  World w(tableSettings());
  ColliderId floor = addFloor(w);
  BodyId ball = addBall(w, {0, kBallRadius + 0.01f, 0});
  run(w, 3.0f);  // long enough for the ball to fall asleep
  int stays = 0;
  for (int i = 0; i < 500; ++i) {
    w.step(kStep);
    for (const ContactEvent& e : w.contactEvents()) stays += e.phase == Phase::Stay && e.a == floor;
  }
  // One Stay per step, even from a sleeping ball: code that counts on continuing contacts must not
  // lose them when the body falls asleep.
  EXPECT_EQ(stays, 500);
  w.setEnabled(floor, false);
  w.step(kStep);
  ASSERT_EQ(w.contactEvents().size(), 1u);
  EXPECT_EQ(w.contactEvents()[0].phase, Phase::Exit);
  RayHit hit;
  // The ball may still be in the ray's way, so only a hit on the disabled floor counts as a
  // failure.
  EXPECT_FALSE(w.raycast({0, 1, 0}, {0, -1, 0}, 3, hit, ~w.layerMask(31) | w.layerMask(0)) &&
               hit.collider == floor);
  (void)ball;
}

// ---- rays ----

TEST(Rays, NearestSolidHitSkippingTriggersAndContainingColliders) {
  World w(tableSettings());
  ColliderId floor = addFloor(w);
  ColliderDesc box;
  box.halfExtents = {0.1f, 0.1f, 0.1f};
  box.center = {0, 0.5f, 0};
  ColliderId around = w.createCollider({}, box);
  box.center = {0, 1.5f, 0};
  box.trigger = true;
  w.createCollider({}, box);
  ColliderDesc ramp;
  ramp.shape = ShapeType::TriangleMesh;
  ramp.points = {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}};
  ramp.indices = {0, 2, 1, 0, 3, 2};  // facing up
  ColliderId mesh = w.createCollider({}, ramp);
  RayHit hit;
  // Going down from y = 3 the ray crosses the trigger box between 1.6 and 1.4 first, but must
  // report the mesh at y = 1, two units away.
  ASSERT_TRUE(w.raycast({0, 3, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // From under the one-sided mesh, inside the box: the floor is next.
  ASSERT_TRUE(w.raycast({0, 0.5f, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, floor);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  // From y = 0.2 upwards the underside of the solid box is at 0.4, a distance of 0.2. The last ray
  // is limited to 0.1 and must therefore miss it.
  ASSERT_TRUE(w.raycast({0, 0.2f, 0}, {0, 1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, around);
  EXPECT_FALSE(w.raycast({0, 0.2f, 0}, {0, 1, 0}, 0.1f, hit));
}

// ---- handles ----

TEST(Handles, DestroyedIdsStayInvalidWhenSlotsAreReused) {
  World w(tableSettings());
  BodyId a = addBall(w, {0, 1, 0});
  w.destroyBody(a);
  BodyId b = addBall(w, {0, 1, 0});
  // The slot is reused, so the index alone cannot tell the two bodies apart; the rest of the
  // handle has to.
  EXPECT_EQ(a.index, b.index);
  EXPECT_FALSE(w.exists(a));
  EXPECT_TRUE(w.exists(b));
  // A write through the stale handle must be ignored and not land on the new body in the same
  // slot.
  w.setVelocity(a, {1, 0, 0});
  EXPECT_EQ(w.velocity(b), Vec3{});
}

// ---- determinism ----

std::uint64_t scriptedGame() {
  World w(tableSettings());
  addFloor(w, 0.1f);
  for (int i = 0; i < 8; ++i)
    addWall(w, {-0.8f + 0.2f * static_cast<float>(i), 0.05f, -0.6f + 0.15f * static_cast<float>(i % 3)},
            {0.03f, 0.05f, 0.03f}, 0.7f, Quat::angleAxis(20.0f * static_cast<float>(i), {0, 1, 0}));
  addWall(w, {0, 0.05f, -1}, {1, 0.05f, 0.01f});
  addWall(w, {-1, 0.05f, 0}, {0.01f, 0.05f, 1});
  addWall(w, {1, 0.05f, 0}, {0.01f, 0.05f, 1});
  Flipper left = addFlipper(w, {-0.35f, 0.001f, 0.8f}), right = addFlipper(w, {0.35f, 0.001f, 0.8f});
  // Turned by half a turn about the vertical axis, so that the right bat points inwards, towards
  // the left one.
  w.teleport(right.body, {0.35f, 0.001f, 0.8f}, Quat::angleAxis(180, {0, 1, 0}));
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  BodyId balls[3];
  for (int i = 0; i < 3; ++i) {
    balls[i] = addBall(w, {0.3f * static_cast<float>(i - 1), kBallRadius, 0});
    // Braced initialisers are evaluated left to right, so the order of the random draws is fixed;
    // as plain function arguments it would be up to the compiler.
    w.setVelocity(balls[i], {u(rng) * 10, 0, u(rng) * 20});
  }
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](float f) {
    std::uint32_t bits;
    // Hashes the raw bits, so a difference in the last place of one float changes the result.
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (int i = 0; i < 3000; ++i) {
    // The flippers take turns in a cycle of 300 steps: left on for steps 0 to 99, right on for 100
    // to 299.
    const bool flip = (i / 100) % 3 == 0;
    w.setUseMotor(left.hinge, flip);
    w.setUseMotor(right.hinge, !flip);
    // A kick every 250 steps, or half a second, keeps the balls moving and colliding through the 6
    // s game.
    if (i % 250 == 0)
      for (BodyId b : balls) w.addVelocityChange(b, {u(rng) * 5, 0, u(rng) * 10});
    w.step(kStep);
    for (BodyId b : balls) {
      const Vec3 p = w.position(b);
      mix(p.x), mix(p.y), mix(p.z);
    }
    // The number of contact events goes in too, so a change in reporting shows even if the balls
    // move the same way.
    mix(static_cast<float>(w.contactEvents().size()));
  }
  return h;
}

TEST(Determinism, ScriptedGameIsBitIdentical) {
  const std::uint64_t first = scriptedGame();
  // The second run builds a new world in the same process, so a result that depends on leftover
  // state or memory addresses can show up as a different hash.
  EXPECT_EQ(first, scriptedGame());
  std::printf("determinism hash %016llx\n", static_cast<unsigned long long>(first));
#if !defined(__SANITIZE_ADDRESS__) && defined(NDEBUG)
  // Golden value of the Release (-O2) build; a change means physics results
  // changed: check the tests and numbers above, then update it.
  EXPECT_EQ(first, 0x254ee5259879a3ddull);
#endif
}

}  // namespace
}  // namespace pl::physics::test
