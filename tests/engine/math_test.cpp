/*
 * Compares the math helpers with values worked out by hand: stepping and interpolating numbers and
 * vectors, rounding, and turning angles into rotations and matrices. The tests share no state.
 * Results that must land on a bound or hold an exact float are compared for equality, while many
 * that pass through roots or trigonometry get a tolerance.
 */
#include "platform/engine/math.h"

#include <gtest/gtest.h>

using namespace pl;

TEST(Math, MoveTowardsReachesTargetExactly) {
  struct Case { float cur, target, delta, expect; };
  // 0.8 plus 0.4 would overshoot to 1.2, so the step stops at 1; a step of 2 towards -1 stops
  // there too.
  for (Case c : {Case{0, 1, 0.4f, 0.4f}, Case{0.8f, 1, 0.4f, 1}, Case{1, 0, 0.25f, 0.75f}, Case{2, 2, 0, 2}, Case{0, -1, 2, -1}}) {
    EXPECT_EQ(moveTowards(c.cur, c.target, c.delta), c.expect) << c.cur << "->" << c.target;
  }
  // A timer stepped by a fixed frame time lands on the target bit-exactly.
  float t = 0;
  int frames = 0;
  // 1/64 is a power of two, so the 64 additions round nothing; the frame cap ends the loop if the
  // target is missed.
  while (t != 1.0f && frames < 1000) { t = moveTowards(t, 1.0f, 1.0f / 64.0f); ++frames; }
  EXPECT_EQ(t, 1.0f);
  EXPECT_EQ(frames, 64);
  // The distance is 5, so a step of 2.5 goes halfway, to (1.5, 2, 0).
  Vec3 v = moveTowards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 2.5f);
  EXPECT_NEAR(v.x, 1.5f, 1e-6f);
  EXPECT_NEAR(v.y, 2.0f, 1e-6f);
  EXPECT_EQ(moveTowards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 5.0f), (Vec3{3, 4, 0}));
}

TEST(Math, LerpClampsAndRoundsHalfToEven) {
  EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 7.0f), 4.0f);
  // Ties go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
  for (auto [in, out] : {std::pair{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.49f, 1}, {1.51f, 2}}) {
    EXPECT_EQ(roundToInt(in), out) << in;
  }
  EXPECT_TRUE(positionsEqual({1, 2, 3}, {1, 2, 3.000001f}));
  EXPECT_FALSE(positionsEqual({1, 2, 3}, {1, 2, 3.001f}));
}

TEST(Math, SlerpOfPositionsTurnsAndScales) {
  Vec3 r = slerp(Vec3{1, 0, 0}, Vec3{0, 0, 2}, 0.5f);
  // Length and direction blend apart: lengths 1 and 2 meet at 1.5, and half of the 90 degree turn
  // is 45.
  EXPECT_NEAR(r.length(), 1.5f, 1e-5f);
  EXPECT_NEAR(angleBetween(r, Vec3{1, 0, 0}), 45.0f, 1e-3f);
  EXPECT_EQ(slerp(Vec3{1, 0, 0}, Vec3{0, 0, 2}, 3.0f).z, 2.0f);
}

TEST(Math, EulerRoundTripAndAxes) {
  Quat q = Quat::euler(30, 45, 60);
  Vec3 e = q.eulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3f);
  EXPECT_NEAR(e.y, 45, 1e-3f);
  EXPECT_NEAR(e.z, 60, 1e-3f);
  // Yaw 90 turns forward (+Z) to right (+X).
  Vec3 f = Quat::euler(0, 90, 0) * Vec3::forward();
  EXPECT_NEAR(f.x, 1, 1e-6f);
  EXPECT_NEAR(f.z, 0, 1e-6f);
  Quat look = Quat::lookRotation(Vec3{1, 0, 1});
  Vec3 lf = look * Vec3::forward();
  EXPECT_NEAR(lf.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR((look * Vec3::up()).y, 1, 1e-5f);
  Mat4 m = Mat4::trs({1, 2, 3}, q, {2, 2, 2});
  Vec3 p = m.inverse().transformPoint(m.transformPoint({0.5f, -1, 4}));
  EXPECT_NEAR(p.x, 0.5f, 1e-4f);
  EXPECT_NEAR(p.z, 4, 1e-4f);
}
