// Pop bumpers, slingshots and collision sounds: the kick, its edge cases,
// and the shared scoring sequence (report, then bonus and score, lamp flash,
// toys).

#include "devices/Bumper_js.h"
#include "devices/CollisionSound.h"
#include "devices/Slingshot.h"
#include "devices/device_fixture.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_service.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

// Notes the score at the moment of each hit report.
class ScoreAtReport : public engine::Component {
 public:
  // The two lists run in parallel: scores[i] is the player's score at the moment indices[i] was
  // reported.
  std::vector<int> indices, scores;
  // The score is read inside the call, so a report sent before the points are added sees the old
  // total.
  void Counter(int i) {
    indices.push_back(i);
    scores.push_back(scene().find("Manager_Game")->getComponent<Manager_Game>()->player_Score);
  }
};

// Registration lets the scene name this component by type and lets the Counter message reach it.
PL_REGISTER_COMPONENT(ScoreAtReport) { PL_MESSAGE(Counter); }

// No gravity; the ball flies along +z into the bumper at the origin, the
// slingshot at x = 3 kicks along its forward axis (+x after its turn).
constexpr const char* kScene = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "Loop_AnimDemoPlayfield": false}]},
    {"name": "Mission", "components": [{"type": "ScoreAtReport"}]},
    {"name": "Bumper", "components": [
      {"type": "CylinderCollider", "radius": 0.25, "height": 0.3, "restitution": 0.9},
      {"type": "AudioSource"},
      {"type": "Bumper_js", "index": 3, "Parent_Manager": ["Mission"], "bumperForce": 20, "Points": 100,
       "Sfx_Hit": "sounds/bumper_hit.wav", "obj_Led": "Cap", "Toy": "Figure", "AnimNum": 1,
       "Toys": ["Figure2", "Figure3"], "AnimNums": [2]}]},
    {"name": "Cap", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer"},
                                    {"type": "LedSwitchOff", "Timer": 0.1}]},
    {"name": "Figure", "components": [{"type": "Animator", "controller": "anim/bumper_toy.controller.json"}, {"type": "Toys"}]},
    {"name": "Figure2", "components": [{"type": "Animator", "controller": "anim/bumper_toy.controller.json"}, {"type": "Toys"}]},
    {"name": "Figure3", "components": [{"type": "Animator", "controller": "anim/bumper_toy.controller.json"}, {"type": "Toys"}]},
    {"name": "Sling", "position": [3, 0, 0], "rotation": [0, 90, 0], "components": [
      {"type": "BoxCollider", "size": [0.6, 0.3, 0.05]},
      {"type": "Slingshot", "index": 4, "Parent_Manager": ["Mission"], "Slingshot_force": 10, "ForceMinimum": 1,
       "relativeVelocityMax": 5, "Points": 50}]},
    {"name": "Rail", "position": [-3, 0, 0], "components": [
      {"type": "BoxCollider", "size": [0.6, 0.3, 0.05]}, {"type": "AudioSource"},
      {"type": "CollisionSound", "a_hit": "sounds/target_hit.wav", "volumMax": 0.4}]},
    {"name": "Ball", "tag": "Ball", "layer": 14, "position": [0, 0, -2], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true, "useGravity": false},
      {"type": "SphereCollider", "radius": 0.135}]}
  ]})";

class BumperTest : public test::DeviceFixture {
 protected:
  void SetUp() override {
    load(kScene);
    frames(1);
  }
  physics::RigidBody& ball() { return comp<physics::RigidBody>("Ball"); }
  Manager_Game& manager() { return comp<Manager_Game>("Manager_Game"); }
  ScoreAtReport& mission() { return comp<ScoreAtReport>("Mission"); }
  // Position and velocity are both overwritten, so a shot does not depend on what the ball did
  // before.
  void shoot(Vec3 from, Vec3 v) {
    ball().teleport(from);
    ball().setVelocity(v);
  }
  // Builds a contact by hand so that a test can choose the impact speed and points exactly. The
  // points are only viewed, not copied, so the caller's array must outlive the contact. Without a
  // body, other still names the ball but otherBody is null.
  engine::Contact contact(float speed, std::span<const engine::ContactPoint> points, bool withBody = true) {
    engine::Contact c;
    c.other = &object("Ball");
    c.otherBody = withBody ? &ball() : nullptr;
    c.impactSpeed = speed;
    c.points = points;
    return c;
  }
};

TEST_F(BumperTest, ABallHitIsKickedAwayReportedThenScoredAndFlashesTheCapAndPlaysTheToys) {
  // The surfaces meet when the centres are 0.25 + 0.135 = 0.385 apart, so the ball travels about
  // 1.115 at speed 10 and hits after roughly 0.11 s. The 0.25 s run leaves time for the 0.1 s
  // flash to end.
  shoot({0, 0, -1.5f}, {0, 0, 10});
  stepSeconds(0.25);
  ASSERT_EQ(mission().indices, std::vector<int>{3});
  EXPECT_EQ(mission().scores[0], 0) << "the report goes before Add_Score";
  EXPECT_EQ(manager().player_Score, 100);
  EXPECT_EQ(manager().BONUS_Global_Hit_Counter, 1);
  // Bounced (restitution 0.45, the average of bumper and ball), damped to a
  // quarter, plus the kick of 20 away from the bumper.
  EXPECT_NEAR(ball().velocity().z, -(0.25f * 4.5f + 20.0f), 0.2f);
  EXPECT_NEAR(ball().velocity().x, 0, 0.1f);

  EXPECT_FALSE(comp<ChangeSpriteRenderer>("Cap").On) << "the cap's flash (0.1 s) is over";
  auto& figure = comp<anim::Animator>("Figure");
  EXPECT_TRUE(figure.isInState("Base.Move_2")) << "Toy plays AnimNum 1 (state Move_2)";
  // Toys pairs with AnimNums by position: Figure2 takes the single entry, 2, and so plays Move_3,
  // while Figure3 has no entry.
  EXPECT_TRUE(comp<anim::Animator>("Figure2").isInState("Base.Move_3"));
  EXPECT_TRUE(comp<anim::Animator>("Figure3").isInState("Base.Idle"))
      << "AnimNums is one short: the toy it does not number stays still";
}

TEST_F(BumperTest, ACollisionWithTwoPointsDampsAndKicksTwiceAndABodilessColliderIsOnlyScored) {
  // The ball flies sideways, away from the colliders, so x shows only the damping and z only the
  // kicks.
  shoot({0, 0, -5}, {16, 0, 0});
  // Each point damps to a quarter and kicks once: x goes 16, 4, 1, and z collects 2 × -20 = -40.
  const engine::ContactPoint pts[2] = {{{0, 0, -0.25f}, {0, 0, 1}, 0}, {{0, 0, -0.25f}, {0, 0, 1}, 0}};
  comp<Bumper_js>("Bumper").onContactEnter(contact(5, pts));
  EXPECT_FLOAT_EQ(ball().velocity().x, 1.0f) << "a sixteenth of its velocity";
  // The damping can be read at once, but the kick shows in the velocity only after a frame has
  // run.
  frames(1);
  EXPECT_NEAR(ball().velocity().z, -40.0f, 1e-3f) << "plus two kicks along the reversed normal";

  // A collider without a rigid body: nothing to kick, but the hit still counts.
  comp<Bumper_js>("Bumper").onContactEnter(contact(5, pts, false));
  // Two contacts give two reports and 200 points, so the contact with two points was counted once
  // although it kicked twice.
  EXPECT_EQ(mission().indices.size(), 2u);
  EXPECT_EQ(manager().player_Score, 200);
}

TEST_F(BumperTest, SlingshotKickEdgeCases) {
  Slingshot& sling = comp<Slingshot>("Sling");
  const Vec3 forward = object("Sling").transform().forward();
  // One impact speed with its expected outcome. A hit that does not react keeps the whole
  // velocity, gets no kick and scores nothing.
  struct Case {
    float speed;
    bool reacts;
    float velocityKept;  // share of the velocity before the hit
    float kick;          // along forward
  };
  // Speed 1 equals ForceMinimum and is still ignored. Speed 3 halves the velocity and kicks with 3
  // × 10 = 30. From relativeVelocityMax, 5, the velocity is kept and the kick stays at 5 × 10 =
  // 50, so 9 gives the same as 5.
  for (const Case c : {Case{1, false, 1, 0}, Case{3, true, 0.5f, 30}, Case{5, true, 1, 50}, Case{9, true, 1, 50}}) {
    const int scoreBefore = manager().player_Score;
    // The ball moves along y, at right angles to the kick, so y shows the share kept (2 × 0.5 = 1
    // at speed 3) and the forward axis shows the kick alone.
    shoot({0, 0, -10}, {0, 2, 0});
    sling.onContactEnter(contact(c.speed, {}));
    EXPECT_FLOAT_EQ(ball().velocity().y, 2 * c.velocityKept) << "speed " << c.speed;
    frames(1);
    EXPECT_NEAR(dot(ball().velocity(), forward), c.kick, 1e-3f) << "speed " << c.speed;
    EXPECT_EQ(manager().player_Score - scoreBefore, c.reacts ? 50 : 0) << "speed " << c.speed;
  }
  // A touching object without a rigid body: nothing at all.
  const int reports = static_cast<int>(mission().indices.size());
  // Speed 4 would react if there were a body, so the missing body alone stops the report. The
  // bumper differs here: it still scores such a hit.
  sling.onContactEnter(contact(4, {}, false));
  EXPECT_EQ(static_cast<int>(mission().indices.size()), reports);
}

TEST_F(BumperTest, SlingshotKicksARealBallAlongItsForwardAxis) {
  // After its turn the slingshot is long in z, so the ball meets its end face. An impact near 4
  // gives a kick of about 40 along +x, well above the limit checked.
  shoot({3, 0, -1}, {0, 0, 4});
  stepSeconds(0.4);
  EXPECT_EQ(mission().indices, std::vector<int>{4});
  EXPECT_GT(ball().velocity().x, 30) << "kicked along the slingshot's forward (+x)";
}

TEST_F(BumperTest, CollisionSoundRestartsItsClipAtAVolumeFollowingTheImpactAndIsSilentAtOne) {
  auto& source = comp<audio::AudioSource>("Rail");
  CollisionSound& cs = comp<CollisionSound>("Rail");
  cs.onContactEnter(contact(1, {}));
  EXPECT_FALSE(source.isPlaying()) << "impact speed exactly 1 is silent";
  // The volume here is a quarter of the impact speed, 1.2 / 4 = 0.3. At that ratio the later hit
  // at 8 would ask for 2, so the cap of 0.4 applies.
  cs.onContactEnter(contact(1.2f, {}));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.volume, 0.3f);
  EXPECT_EQ(source.clip, cs.a_hit);
  cs.onContactEnter(contact(8, {}));
  EXPECT_FLOAT_EQ(source.volume, 0.4f) << "capped at volumMax";
  EXPECT_EQ(audio::audioOf(engine_).mixer().activeVoices(), 1) << "the clip restarts, it does not overlap";
}

}  // namespace
