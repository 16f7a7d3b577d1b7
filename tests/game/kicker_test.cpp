// Multiball kicker: catches a ball at its holding point, reports the hit,
// releases it after the hold time and kicks it along the holding point's
// forward direction; its box passes balls while it is a trigger volume.

#include "devices/device_fixture.h"
#include "game/Ball.h"
#include "game/MultiBall.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

// Balls come in along +z and meet the kicker's box at z ≈ 0.85; the holding
// point sits clear of the box and faces back down (−z).
constexpr const char* kKicker = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "objects": [
    {"name": "Mission", "components": [{"type": "MessageLog"}]},
    {"name": "Led", "components": [{"type": "MessageLog"}]},
    {"name": "Pivot_Cam", "components": [{"type": "MessageLog"}]},
    {"name": "Spawn", "position": [0, 0, 0.7], "rotation": [0, 180, 0]},
    {"name": "Kicker", "tag": "Hole_Multi", "position": [0, 0, 1], "components": [
      {"type": "BoxCollider", "size": [0.4, 0.2, 0.2]},
      {"type": "AudioSource"},
      {"type": "MultiBall", "index": 7, "Gestionnaire_Parent": ["Mission"], "Spawn": "Spawn", "obj_Led": "Led",
       "Time_Part_1": 0.5, "Slingshot_force": 4, "s_Shoot_Ball": "sounds/kickout_hole.wav"}]},
    {"name": "Ball", "tag": "Ball", "position": [0, 0, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true},
      {"type": "SphereCollider", "radius": 0.05}, {"type": "Ball"}]},
    {"name": "Ball2", "tag": "Ball", "position": [0.12, 0, -0.4], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true},
      {"type": "SphereCollider", "radius": 0.05}, {"type": "Ball"}]},
    {"name": "Box", "position": [-0.12, 0, 0], "components": [
      {"type": "RigidBody", "mass": 0.08}, {"type": "SphereCollider", "radius": 0.05}]}
  ]})";

// The helpers look a component up by object name on each call, so a test can use them after a load
// and between frames without holding references.
class KickerTest : public pl::test::DeviceFixture {
 protected:
  MultiBall& kicker() { return comp<MultiBall>("Kicker"); }
  physics::RigidBody& body(std::string_view name) { return comp<physics::RigidBody>(name); }
  pl::test::MessageLog& log(std::string_view name) { return comp<pl::test::MessageLog>(name); }
  Vec3 pos(std::string_view name) { return object(name).transform().position(); }
};

TEST_F(KickerTest, CatchesHoldsReportsAndKicks) {
  load(kKicker);
  body("Ball").setVelocity({0, 0, 3});
  // At 3 units a second the ball meets the box after 0.85 / 3 = 0.28 s. At 0.35 s it has been held
  // for about 0.07 s of its 0.5 s.
  stepSeconds(0.35);
  EXPECT_EQ(kicker().tmp_Ball.get(), &object("Ball"));
  EXPECT_TRUE(body("Ball").kinematic());
  EXPECT_EQ(pos("Ball"), Vec3(0, 0, 0.7f));
  EXPECT_FALSE(kicker().b_Part_1);
  ASSERT_EQ(log("Mission").ints, std::vector<int>{7});
  EXPECT_EQ(log("Led").count("F_ChangeSprite_Off"), 1);
  // A pause while held leaves the ball where the kicker holds it.
  comp<Ball>("Ball").Ball_Pause();
  EXPECT_TRUE(body("Ball").kinematic());
  kicker().F_Pause();
  // One second is twice the hold time, so a timer that ignored the pause would have released the
  // ball by now. F_Pause and Ball_Pause are toggles: each is called once more below to resume.
  stepSeconds(1.0);
  EXPECT_FALSE(kicker().b_Part_1) << "the hold timer stands still while paused";
  kicker().F_Pause();
  comp<Ball>("Ball").Ball_Pause();
  stepSeconds(0.6);
  EXPECT_TRUE(kicker().b_Part_1);
  EXPECT_TRUE(kicker().b_Part_2) << "with no kick delay the kick follows the release";
  EXPECT_FALSE(body("Ball").kinematic());
  // The speed is Slingshot_force, 4. The sign comes from Spawn, whose half turn about y makes its
  // forward direction point along -z.
  EXPECT_NEAR(body("Ball").velocity().z, -4, 1e-4f);
  EXPECT_EQ(log("Pivot_Cam").count("ChangeSmoothTimeInit"), 1);
  EXPECT_TRUE(comp<audio::AudioSource>("Kicker").isPlaying());
}

TEST_F(KickerTest, PassingStateNeverCatchesAndTwoTogglesRestoreIt) {
  load(kKicker);
  frames(1);
  kicker().KickBack_MultiOnOff();
  EXPECT_TRUE(comp<physics::BoxCollider>("Kicker").isTrigger);
  body("Ball").setVelocity({0, 0, 3});
  stepSeconds(0.6);
  // The far side of the box is at z = 1.1, so the ball has gone right through it.
  EXPECT_GT(pos("Ball").z, 1.1f);
  EXPECT_FALSE(body("Ball").kinematic());
  EXPECT_TRUE(log("Mission").ints.empty());
  kicker().KickBack_MultiOnOff();
  EXPECT_FALSE(comp<physics::BoxCollider>("Kicker").isTrigger);
  // The box is solid at this point after two toggles. initHole brings it to the passing state
  // whatever came before, marks both timed parts as finished and lets go of the ball's body.
  kicker().initHole();
  EXPECT_TRUE(comp<physics::BoxCollider>("Kicker").isTrigger);
  EXPECT_TRUE(kicker().b_Part_1);
  EXPECT_TRUE(kicker().b_Part_2);
  EXPECT_FALSE(kicker().rb);
}

TEST_F(KickerTest, OtherBodiesAndASecondBallWhileOneIsHeldAreNotCaught) {
  load(kKicker);
  body("Box").setVelocity({0, 0, 3});
  body("Ball").setVelocity({0, 0, 3});
  stepSeconds(0.35);
  EXPECT_FALSE(body("Box").kinematic());
  EXPECT_LT(body("Box").velocity().z, 0) << "it bounced off the solid kicker";
  ASSERT_EQ(kicker().tmp_Ball.get(), &object("Ball"));
  // Ball2 needs 1.25 / 4 = 0.31 s to reach the box, so it arrives about 0.66 s into the test,
  // while the hold of Ball runs until about 0.78 s. Its x offset of 0.12 exceeds two radii, so it
  // misses the held ball on the way.
  body("Ball2").setVelocity({0, 0, 4});
  stepSeconds(0.4);
  EXPECT_EQ(kicker().tmp_Ball.get(), &object("Ball"));
  EXPECT_FALSE(body("Ball2").kinematic());
  EXPECT_EQ(log("Mission").ints.size(), 1u);
  stepSeconds(0.2);
  EXPECT_NEAR(body("Ball").velocity().z, -4, 1e-4f) << "the held ball is still released and kicked";
}

// Both timers run in the frame that starts them: the catch frame counts
// towards the hold, the release frame towards the kick delay.
TEST_F(KickerTest, HoldAndKickDelayCountTheFrameThatStartsThem) {
  load(kKicker);
  kicker().Time_Part_2 = 0.25f;
  body("Ball").setVelocity({0, 0, 3});
  // Counts the frames run before the condition holds. The limit of 200 turns a condition that
  // stays false into a wrong count instead of an endless loop.
  auto framesUntil = [&](auto done) {
    int n = 0;
    while (!done() && n < 200) {
      frames(1);
      ++n;
    }
    return n;
  };
  // This count is dropped, as it depends on the ball's travel. It lines the next count up with the
  // frame after the catch: 0.5 s is 30 frames, one of them already used, which leaves 29. The kick
  // delay works the same way, 15 frames less one.
  framesUntil([&] { return !kicker().b_Part_1; });
  EXPECT_EQ(framesUntil([&] { return kicker().b_Part_1; }), 29) << "0.5 s hold at 60 frames a second";
  EXPECT_FALSE(body("Ball").kinematic());
  EXPECT_EQ(body("Ball").velocity(), Vec3(0, 0, 0)) << "released at rest, not yet kicked";
  EXPECT_EQ(framesUntil([&] { return kicker().b_Part_2; }), 14) << "0.25 s kick delay";
  frames(1);
  EXPECT_NEAR(body("Ball").velocity().z, -4, 1e-4f);
}

TEST_F(KickerTest, KickbackVariantKicksWithoutHolding) {
  load(kKicker);
  // Set after loading and before the ball moves, so the catch already sees it. The ball stays
  // dynamic throughout, yet the hold timer still runs: b_Part_1 is false at 0.35 s and true again
  // by 0.85 s.
  kicker().Kickback = true;
  body("Ball").setVelocity({0, 0, 3});
  stepSeconds(0.35);
  EXPECT_FALSE(body("Ball").kinematic());
  EXPECT_FALSE(kicker().b_Part_1);
  stepSeconds(0.5);
  EXPECT_TRUE(kicker().b_Part_1);
  EXPECT_LT(body("Ball").velocity().z, -3.5f);
}

}  // namespace
