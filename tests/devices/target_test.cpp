// Targets: a ball's hit drops a drop target before it reports and scores;
// slow hits and hits while it moves do not count; the game manager's and the
// missions' raise and drop move it with its sounds.

#include <functional>

#include "devices/Target.h"
#include "devices/device_fixture.h"
#include "game/Manager_Game.h"
#include "platform/audio/audio_service.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

// Stands in for a mission: on each hit report it notes the score and the
// target's state at that moment.
class ReportProbe : public engine::Component {
 public:
  std::vector<int> indices;
  std::vector<int> scoreAtReport;
  std::vector<bool> downAtReport;
  void Counter(int i) {
    indices.push_back(i);
    const Manager_Game* m = scene().find("Manager_Game")->getComponent<Manager_Game>();
    scoreAtReport.push_back(m->player_Score);
    const Target* t = scene().find("Drop")->getComponent<Target>();
    downAtReport.push_back(t->target == t->DesactivatePosY);
  }
};

PL_REGISTER_COMPONENT(ReportProbe) { PL_MESSAGE(Counter); }

// No gravity: the ball flies along +z into the targets, which stand on a
// bank whose local y is the targets' up/down axis.
constexpr const char* kScene = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "Loop_AnimDemoPlayfield": false}]},
    {"name": "Mission", "components": [{"type": "ReportProbe"}]},
    {"name": "Bank", "children": [
      {"name": "Drop", "position": [0, 0.11, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 0.2, 0.05]},
        {"type": "AudioSource"},
        {"type": "Target", "index": 7, "Parent_Manager": ["Mission"], "Points": 2500,
         "Sfx_Hit": "sounds/target_hit.wav", "Sfx_ActivateDesactivate": "sounds/kickout_hole.wav"}]},
      {"name": "Standup", "position": [2, 0.11, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 0.2, 0.05]},
        {"type": "Target", "b_Drop_Target": false, "index": 8, "Parent_Manager": ["Mission"], "Points": 500}]}
    ]},
    {"name": "Ball", "tag": "Ball", "layer": 14, "position": [0, 0.11, -1], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true, "useGravity": false},
      {"type": "SphereCollider", "radius": 0.05}]}
  ]})";

class TargetTest : public test::DeviceFixture {
 protected:
  void SetUp() override {
    load(kScene);
    frames(1);
  }
  Target& drop() { return comp<Target>("Drop"); }
  Manager_Game& manager() { return comp<Manager_Game>("Manager_Game"); }
  ReportProbe& mission() { return comp<ReportProbe>("Mission"); }
  void shoot(Vec3 from, float speed) {
    auto& rb = comp<physics::RigidBody>("Ball");
    rb.teleport(from);
    rb.setVelocity({0, 0, speed});
  }
  int voices() { return audio::audioOf(engine_).mixer().activeVoices(); }
  engine::Contact hitAt(float speed) {
    engine::Contact c;
    c.other = &object("Ball");
    c.impactSpeed = speed;
    return c;
  }
};

TEST_F(TargetTest, ABallHitDropsTheTargetThenReportsThenScores) {
  shoot({0, 0.11f, -1}, 3);
  stepSeconds(0.5);
  ASSERT_EQ(mission().indices, std::vector<int>{7});
  EXPECT_TRUE(mission().downAtReport[0]) << "the target drops before it reports";
  EXPECT_EQ(mission().scoreAtReport[0], 0) << "the report goes before the score";
  EXPECT_EQ(manager().player_Score, 2500);
  EXPECT_EQ(manager().BONUS_Global_Hit_Counter, 1);
  EXPECT_FLOAT_EQ(object("Drop").transform().localPosition().y, -0.25f) << "sunk at MoveSpeed 5 within 0.1 s";
  EXPECT_FALSE(drop().b_MoveObject);
  EXPECT_FALSE(drop().isUp());

  // Down: the ball rolls over it; raised by the game manager's message it stands again.
  object("Drop").send("Activate_Object");
  EXPECT_TRUE(drop().b_MoveObject);
  stepSeconds(0.2);
  EXPECT_FLOAT_EQ(object("Drop").transform().localPosition().y, 0.11f);
  EXPECT_TRUE(drop().isUp());
}

TEST_F(TargetTest, SlowHitsHitsWhileMovingAndDownTargets) {
  drop().onContactEnter(hitAt(0.5f));
  EXPECT_TRUE(mission().indices.empty()) << "exactly MinMagnitude does not count";
  EXPECT_TRUE(drop().isUp());

  drop().onContactEnter(hitAt(0.6f));
  EXPECT_EQ(mission().indices.size(), 1u);
  drop().onContactEnter(hitAt(5));
  EXPECT_EQ(mission().indices.size(), 1u) << "ignored while it drops";

  // Down and resting: a fast enough hit counts, plays no drop sound and it stays down.
  stepSeconds(0.3);
  ASSERT_FALSE(drop().b_MoveObject);
  while (voices() > 0) frames(1);
  drop().Desactivate_Object();
  EXPECT_EQ(voices(), 0) << "no drop sound for a target that is already down";
  frames(1);
  drop().onContactEnter(hitAt(2));
  EXPECT_EQ(mission().indices.size(), 2u);
  EXPECT_EQ(manager().player_Score, 5000);
  stepSeconds(0.2);
  EXPECT_FALSE(drop().isUp());
}

TEST_F(TargetTest, StandUpTargetScoresEveryHitAndNeverMoves) {
  for (int i = 0; i < 3; ++i) {
    shoot({2, 0.11f, -1}, 3);
    stepSeconds(0.6);
  }
  EXPECT_EQ(mission().indices, (std::vector<int>{8, 8, 8}));
  EXPECT_EQ(manager().player_Score, 1500);
  EXPECT_FLOAT_EQ(object("Standup").transform().localPosition().y, 0.11f);
}

TEST_F(TargetTest, RiseAndDropSoundsPlayOnlyFromTheOtherPositionWithAnIdleSource) {
  drop().Activate_Object();
  EXPECT_EQ(voices(), 0) << "already up: no rise sound";
  drop().Desactivate_Object();
  EXPECT_EQ(voices(), 1);
  drop().Activate_Object();
  EXPECT_EQ(voices(), 1) << "the source is busy: no second sound";
}

}  // namespace
