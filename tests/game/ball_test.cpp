// Ball: speed limit, trail, rolling sound with ramp zones, nudge and the
// pause freeze; the developer test launcher.

#include "devices/device_fixture.h"
#include "game/Ball.h"
#include "game/Debug_Test_Ball.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

// The tests give the ball a velocity, run a few frames and read back its body, trail and sound.
// Gravity is zero, so the ball moves just as a test tells it to. The two ramp zones are thin
// triggers across the z axis at 1 and 2, so a ball moving along z meets them one after the other.
// The launcher stands apart at x = 5, turned 90 degrees about y so that its forward axis points
// along +x.
constexpr const char* kSpace = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "templates": {
    "Ball": {"name": "Ball", "tag": "Ball", "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true},
      {"type": "SphereCollider", "radius": 0.05},
      {"type": "TrailRenderer"},
      {"type": "AudioSource", "clip": "sounds/ball_roll.wav", "loop": true, "playOnAwake": true},
      {"type": "Ball"}]}
  },
  "objects": [
    {"template": "Ball", "position": [0, 0, 0]},
    {"name": "RampIn", "tag": "Ramp_Sound", "position": [0, 0, 1], "components": [{"type": "BoxCollider", "size": [1, 1, 0.01], "isTrigger": true}]},
    {"name": "RampOut", "tag": "Ramp_Sound", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "size": [1, 1, 0.01], "isTrigger": true}]},
    {"name": "Launcher", "position": [5, 0, 0], "rotation": [0, 90, 0], "components": [
      {"type": "Debug_Test_Ball", "obj_Ball": "Ball", "obj_Spawn": "LaunchSpawn", "Input_Key": "k", "ReuseBall": false}]},
    {"name": "LaunchSpawn", "position": [5, 0, 3]}
  ]})";

class BallTest : public pl::test::DeviceFixture {
 protected:
  Ball& ball() { return comp<Ball>("Ball"); }
  physics::RigidBody& body() { return comp<physics::RigidBody>("Ball"); }
  // The velocity is set once and then left to the frames, so with n above 1 the ball coasts.
  void run(Vec3 v, int n = 1) {
    body().setVelocity(v);
    frames(n);
  }
};

TEST_F(BallTest, SpeedLimitKeepsTheDirection) {
  load(kSpace);
  frames(1);
  // Two vectors above the limit of 25, one below and one exactly on it. {0, 30, -30} has length
  // 42.4 and must come out near {0, 17.7, -17.7}.
  for (Vec3 v : {Vec3{40, 0, 0}, Vec3{0, 30, -30}, Vec3{10, 0, 0}, Vec3{0, 0, -25}}) {
    run(v);
    const Vec3 out = body().velocity();
    const float expected = std::min(v.length(), 25.0f);
    EXPECT_NEAR(out.length(), expected, 1e-4f);
    EXPECT_NEAR(dot(out.normalized(), v.normalized()), 1, 1e-6f);
    // Puts the ball back behind the ramp zones, so that no pass drifts into them.
    body().teleport({0, 0, -5});
  }
}

TEST_F(BallTest, TrailShowsAboveAndHidesBelowTheThresholdAndKeepsItsStateAtIt) {
  load(kSpace);
  frames(1);
  auto& trail = comp<render::TrailRenderer>("Ball");
  struct Step { float speed; bool hidden; };
  // The threshold is 0.5, and at exactly that speed the last state holds: hidden at the start,
  // still shown after 0.6, still hidden after 0.4. b_trail is true while the trail is hidden.
  for (Step s : {Step{0.5f, true}, Step{0.6f, false}, Step{0.5f, false}, Step{0.4f, true}, Step{0.5f, true}}) {
    run({0, -s.speed, 0});
    EXPECT_EQ(ball().b_trail, s.hidden) << s.speed;
    EXPECT_EQ(trail.emitting, !s.hidden) << s.speed;
  }
}

TEST_F(BallTest, RollingSoundFollowsTheSpeedAndRampZonesFreezeIt) {
  load(kSpace);
  auto& audio = comp<audio::AudioSource>("Ball");
  frames(1);
  EXPECT_TRUE(ball().once) << "a resting ball stops the sound it started with";
  EXPECT_FALSE(audio.isPlaying());
  EXPECT_EQ(audio.pitch, 1);
  run({0, 3, 0});
  EXPECT_TRUE(audio.isPlaying());
  EXPECT_FALSE(ball().once);
  // Above the threshold the pitch is speed / 2.5, here 1.2.
  EXPECT_NEAR(audio.pitch, 3 / 2.5f, 1e-4f);
  // Through the first ramp zone: plays at any speed, pitch frozen.
  body().teleport({0, 0, 0.5f});
  // Fifteen frames at speed 3 carry the ball about 0.75, from z 0.5 to 1.25: through the first
  // zone, short of the second.
  run({0, 0, 3}, 15);
  EXPECT_EQ(ball().min_Mag_roll_audio, 0);
  // A zone swaps the two fields. The sound threshold of 1 is parked here and 0 takes its place, so
  // even a speed of 0.2 keeps the sound playing.
  EXPECT_EQ(ball().tmp_Save_Min_Mag, 1);
  run({0, 0, 0.2f});
  EXPECT_TRUE(audio.isPlaying());
  EXPECT_NEAR(audio.pitch, 3 / 2.5f, 1e-4f);
  // The next zone restores both.
  run({0, 0, 3}, 20);
  EXPECT_GT(object("Ball").transform().position().z, 2.0f);
  EXPECT_EQ(ball().min_Mag_roll_audio, 1);
  EXPECT_EQ(ball().tmp_Save_Min_Mag, 0);
  // With the threshold back at 1, a speed of 0.5 stops the sound and resets the pitch.
  run({0, 0, 0.5f});
  EXPECT_FALSE(audio.isPlaying());
  EXPECT_EQ(audio.pitch, 1);
}

TEST_F(BallTest, PauseGivesBackTheExactVelocityAndLeavesABallInAHoleAlone) {
  load(kSpace);
  frames(1);
  const Vec3 v{1.25f, -0.5f, 3};
  // The speed is about 3.3, well under the limit of 25, so the limiter can't alter the value
  // compared exactly below.
  body().setVelocity(v);
  ball().Ball_Pause();
  EXPECT_TRUE(body().kinematic());
  const Vec3 p = object("Ball").transform().position();
  frames(10);
  EXPECT_EQ(object("Ball").transform().position(), p);
  // The same message pauses and resumes: a second Ball_Pause makes the body dynamic again and
  // returns the saved velocity.
  object("Ball").send("Ball_Pause");
  EXPECT_FALSE(body().kinematic());
  EXPECT_EQ(body().velocity(), v);

  object("Ball").send("OnHole");
  ball().Ball_Pause();
  EXPECT_FALSE(body().kinematic());
  object("Ball").send("OutsideHole");
  // This call has to pause. Had the one ignored in the hole been counted, it would act as the
  // resume instead.
  ball().Ball_Pause();
  EXPECT_TRUE(body().kinematic());
}

TEST_F(BallTest, NudgeIsAVelocityChangeOfShakeForce) {
  load(kSpace);
  frames(1);
  // The mass tells the kinds of push apart: an impulse of 2 would give 2 / 3, while a velocity
  // change gives 2 whatever the mass.
  body().setMass(3);
  ball().Ball_Shake({0, 0, 1});
  frames(1);
  EXPECT_NEAR(body().velocity().z, 2, 1e-5f);
}

TEST_F(BallTest, TestLauncherHoldsABallAndShootsItAfterTheDelay) {
  // A new copy of the template, or (ReuseBall) the ball already on the table.
  for (bool reuse : {false, true}) {
    SCOPED_TRACE(reuse ? "reused ball" : "new ball");
    load(kSpace);
    comp<Debug_Test_Ball>("Launcher").ReuseBall = reuse;
    frames(1);
    // The ball on the table gets a sideways speed first, so that a reused ball has an old velocity
    // to lose.
    body().setVelocity({0, 3, 0});
    keyDown("k");
    frames(1);
    auto balls = scene().findAllWithTag("Ball");
    ASSERT_EQ(balls.size(), reuse ? 1u : 2u);
    // The held ball is the last one found: the new copy when there are two, the table's own ball
    // when it is reused.
    engine::Object& held = *balls.back();
    physics::RigidBody* rb = held.getComponent<physics::RigidBody>();
    EXPECT_TRUE(rb->kinematic());
    EXPECT_EQ(held.transform().position(), Vec3(5, 0, 3));
    frames(5);
    EXPECT_EQ(held.transform().position(), Vec3(5, 0, 3)) << "held while the key is down";
    keyUp("k");
    // The shot comes about one second after the key is let go: still held at 0.9 s, gone by 1.1 s.
    stepSeconds(0.9);
    EXPECT_TRUE(rb->kinematic());
    stepSeconds(0.2);
    EXPECT_FALSE(rb->kinematic());
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f) << "along the launcher's forward axis";
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4f) << "the held ball lost its old velocity";
  }
}

}  // namespace
