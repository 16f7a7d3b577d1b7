// Toys: animations by number, particle bursts, pause, the toy's own
// trigger volume; the eye that follows the ball and the turning part.

#include <cmath>

#include "devices/Rotation.h"
#include "devices/Toy_Skull_Eye_LookAt_Ball.h"
#include "devices/Toys.h"
#include "devices/device_fixture.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio_service.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

// With gravity off the Ball stays where a test puts it until it is given a velocity. Greeter's
// trigger box reaches from z -0.25 to 0.25 at x 2, straight ahead of the Ball at z -2.
constexpr const char* kScene = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "objects": [
    {"name": "Figure", "tag": "AnimatedObject", "components": [
      {"type": "Animator", "controller": "anim/bumper_toy.controller.json"}, {"type": "AudioSource"},
      {"type": "Toys", "sfx": "sounds/lcd_blip.wav"}]},
    {"name": "Sparks", "tag": "AnimatedObject", "components": [
      {"type": "ParticleSystem", "playOnAwake": false, "emitting": false}, {"type": "AudioSource"},
      {"type": "Toys", "Mode_Animator": false, "Mode_Particle": true, "ParticleTime": 0.5}]},
    {"name": "Flash", "components": [
      {"type": "ParticleSystem", "playOnAwake": false, "emitting": false},
      {"type": "Toys", "Mode_Animator": false, "Mode_Particle": true, "ParticleTime": 0}]},
    {"name": "Greeter", "position": [2, 0, 0], "components": [
      {"type": "Animator", "controller": "anim/bumper_toy.controller.json"},
      {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
      {"type": "Toys", "_trigger": true, "_trigger_animation_number": 2}]},
    {"name": "Eye", "position": [0, 1, 0], "components": [
      {"type": "Toy_Skull_Eye_LookAt_Ball", "followBelowZ": 1, "target_Fixed": "Spot"}]},
    {"name": "Spot", "position": [5, 1, 0]},
    {"name": "Wheel", "components": [{"type": "Rotation"}]},
    {"name": "Ball", "tag": "Ball", "layer": 14, "position": [2, 0, -2], "components": [
      {"type": "RigidBody", "mass": 0.08, "useGravity": false}, {"type": "SphereCollider", "radius": 0.1}]}
  ]})";

class ToysTest : public test::DeviceFixture {
 protected:
  // The one frame lets the components start before a test calls them directly. It also counts as
  // running time, which the rotation test has to add.
  void SetUp() override {
    load(kScene);
    frames(1);
  }
  Toys& toy(const char* name) { return comp<Toys>(name); }
  anim::Animator& animator(const char* name) { return comp<anim::Animator>(name); }
  bool soundOn(const char* name) { return comp<audio::AudioSource>(name).isPlaying(); }
};

// The controller's number is the animation number plus one, so 2 becomes 3 and plays Move_3, and 0
// stands for no move asked for.
TEST_F(ToysTest, AnimationNumbersZeroToFourPlayOnceAndOthersOnlySound) {
  Toys& t = toy("Figure");
  t.PlayAnimationNumber(2);
  EXPECT_TRUE(animator("Figure").getBool("b_Move"));
  EXPECT_EQ(animator("Figure").getInteger("number"), 3);
  EXPECT_TRUE(soundOn("Figure"));
  frames(2);
  EXPECT_TRUE(animator("Figure").isInState("Base.Move_3"));
  EXPECT_FALSE(animator("Figure").getBool("b_Move")) << "dropped as soon as the move runs: it plays once";
  EXPECT_EQ(animator("Figure").getInteger("number"), 0);
  stepSeconds(1);
  EXPECT_TRUE(animator("Figure").isInState("Base.Idle"));

  // 5 and -1 lie just outside the range 0 to 4. The source is stopped first, so a playing sound
  // can only come from this call.
  for (int bad : {5, -1}) {
    comp<audio::AudioSource>("Figure").stop();
    t.PlayAnimationNumber(bad);
    frames(2);
    EXPECT_TRUE(animator("Figure").isInState("Base.Idle")) << bad;
    EXPECT_TRUE(soundOn("Figure")) << "animation " << bad << " plays only the sound";
  }
  // A second trigger while the first has not started: no new animation.
  t.PlayAnimationNumber(0);
  // No frame has run since the call with 0, so b_Move is still set and this request is dropped:
  // number stays at 0 + 1 = 1 and does not become 5.
  t.PlayAnimationNumber(4);
  EXPECT_EQ(animator("Figure").getInteger("number"), 1);
}

TEST_F(ToysTest, PauseTogglesTheAnimatorBetweenStillAndNormalSpeed) {
  // Starting from 0.5 tells the outcomes apart, because a pause that remembered the old speed
  // would resume at 0.5.
  animator("Figure").setSpeed(0.5f);
  object("Figure").send("Pause_Anim");
  EXPECT_EQ(animator("Figure").getSpeed(), 0.0f);
  toy("Figure").Pause_Anim();
  EXPECT_EQ(animator("Figure").getSpeed(), 1.0f) << "resuming restores speed 1, not the table's own";
  toy("Figure").Start_Pause_Anim();
  EXPECT_EQ(animator("Figure").getSpeed(), 0.0f);
  toy("Figure").Stop_Pause_Anim();
  EXPECT_EQ(animator("Figure").getSpeed(), 1.0f);
}

TEST_F(ToysTest, ParticleToyBurstsForItsTimeAndFreezesWhilePaused) {
  auto& fx = comp<anim::ParticleSystem>("Sparks");
  toy("Sparks").PlayAnimationNumber(0);
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_TRUE(fx.emissionEnabled());
  // ParticleTime 0.5 is 30 frames of 1/60 s. Ten run before the pause and 21 after it, 31 in all,
  // so one frame is spare for rounding.
  frames(10);
  toy("Sparks").Pause_Anim();
  EXPECT_TRUE(toy("Sparks").Mode_Pause);
  EXPECT_TRUE(fx.isPaused());
  stepSeconds(1);
  EXPECT_TRUE(fx.emissionEnabled()) << "the burst time stands still while paused";
  toy("Sparks").Pause_Anim();
  EXPECT_FALSE(fx.isPaused());
  frames(21);
  EXPECT_FALSE(fx.emissionEnabled());
  EXPECT_FALSE(toy("Sparks").ParticleEnable);

  toy("Flash").PlayAnimationNumber(0);
  EXPECT_TRUE(comp<anim::ParticleSystem>("Flash").emissionEnabled());
  frames(1);
  EXPECT_FALSE(comp<anim::ParticleSystem>("Flash").emissionEnabled()) << "ParticleTime 0: off in the first frame";
}

TEST_F(ToysTest, ABallEnteringTheToysOwnVolumePlaysItsAnimation) {
  // The ball, radius 0.1, touches the box when its centre is at z -0.35, after 1.65 / 5 = 0.33 s,
  // so the move is still under way when the state is read at 0.5 s.
  comp<physics::RigidBody>("Ball").setVelocity({0, 0, 5});
  stepSeconds(0.5);
  EXPECT_TRUE(animator("Greeter").isInState("Base.Move_3"));
}

TEST_F(ToysTest, EyeFollowsTheBallBelowItsLineAndLooksForItAgainAbove) {
  // Gives the cosine of the angle between the eye's forward axis and the line to a point: 1 is a
  // direct look, and 0.999 allows about 2.6 degrees.
  const auto aim = [&](Vec3 at) {
    const Vec3 d = at - object("Eye").transform().position();
    return dot(object("Eye").transform().forward(), d * (1.0f / d.length()));
  };
  frames(1);
  EXPECT_GT(aim(object("Ball").transform().position()), 0.999f) << "ball at z −2, below the line z 1";
  comp<physics::RigidBody>("Ball").teleport({-3, 0, 4});
  frames(2);
  EXPECT_LT(aim(object("Ball").transform().position()), 0.9f) << "above the line the eye stays where it was";
  comp<Toy_Skull_Eye_LookAt_Ball>("Eye").b_follow = false;
  frames(1);
  EXPECT_GT(aim(object("Spot").transform().position()), 0.999f);
}

TEST_F(ToysTest, RotationTurnsAboutItsOwnZAt250DegreesPerSecond) {
  stepSeconds(0.2);
  const Vec3 right = object("Wheel").transform().right();
  const float degrees = std::atan2(right.y, right.x) * 180.0f / 3.14159265f;
  // The frame run in SetUp turned the wheel too, so the angle is -250 * (0.2 + 1/60), about -54.2
  // degrees. One frame is about 4.2 degrees, so the tolerance of 1 would show a frame too many or
  // too few.
  EXPECT_NEAR(degrees, -250.0f * (0.2f + 1.0f / 60), 1.0f);
}

}  // namespace
