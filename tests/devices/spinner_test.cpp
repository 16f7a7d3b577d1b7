// Spinners and rollovers: the trigger's rays tell which way a ball comes,
// its speed spins the flap, the spin dies away and pauses with the game;
// every turn of the flap through the lap counter scores. Rollovers count
// balls only.

#include "devices/Rollovers.h"
#include "devices/Spinner_LapCounter.h"
#include "devices/Spinner_Rotation.h"
#include "devices/Spinner_Trigger.h"
#include "devices/device_fixture.h"
#include "game/Manager_Game.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

// No gravity. The lane runs along z; the flap hangs above the ball's path on
// a hinge about x, and its lower edge crosses the lap counter once per turn
// (on the flaps' layer 10: flaps never meet layer 0). The ball waits beside
// the lane, out of the trigger's rays.
constexpr const char* kScene = R"({
  "settings": {"physics": {"gravity": [0, 0, 0]}},
  "objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "Loop_AnimDemoPlayfield": false}]},
    {"name": "Mission", "components": [{"type": "MessageLog"}]},
    {"name": "Flap", "tag": "spinner", "layer": 10, "position": [0, 0.6, 0], "components": [
      {"type": "RigidBody", "mass": 0.05, "useGravity": false},
      {"type": "BoxCollider", "size": [0.4, 0.3, 0.02], "center": [0, -0.15, 0]},
      {"type": "HingeJoint", "axis": [1, 0, 0], "motor": {"targetVelocity": 0, "force": 50},
       "limits": {"min": -5, "max": 5}},
      {"type": "Spinner_Rotation", "velocityPerSpeed": 100, "decayPerSecond": 700}]},
    {"name": "Laps", "layer": 10, "position": [0, 0.35, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.1, 0.1]},
      {"type": "Spinner_LapCounter", "index": 12, "Parent_Manager": ["Mission"], "Points": 10}]},
    {"name": "Gate", "position": [0, 0.135, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [0.4, 0.3, 0.05]},
      {"type": "Spinner_Trigger", "obj_Spinner": "Flap"}]},
    {"name": "Lane_Switch", "position": [3, 0.135, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.3, 0.05]},
      {"type": "Rollovers", "index": 21, "Parent_Manager": ["Mission"], "Points": 750}]},
    {"name": "Ball", "tag": "Ball", "layer": 14, "position": [1.5, 0.135, -3], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true, "useGravity": false},
      {"type": "SphereCollider", "radius": 0.135}]},
    {"name": "Crate", "position": [3, 0.135, -1], "components": [
      {"type": "RigidBody", "mass": 1, "useGravity": false}, {"type": "SphereCollider", "radius": 0.1}]}
  ]})";

class SpinnerTest : public test::DeviceFixture {
 protected:
  void SetUp() override {
    load(kScene);
    frames(1);
  }
  physics::RigidBody& ball() { return comp<physics::RigidBody>("Ball"); }
  physics::HingeJoint& hinge() { return comp<physics::HingeJoint>("Flap"); }
  Spinner_Rotation& flap() { return comp<Spinner_Rotation>("Flap"); }
  Spinner_Trigger& gate() { return comp<Spinner_Trigger>("Gate"); }
  test::MessageLog& mission() { return comp<test::MessageLog>("Mission"); }
  Manager_Game& manager() { return comp<Manager_Game>("Manager_Game"); }
};

TEST_F(SpinnerTest, ABallThroughTheGateSpinsTheFlapInItsDirectionAndTheSpinDiesAway) {
  EXPECT_FALSE(physics::physicsOf(flap()).layersCollide(0, 10)) << "flaps never meet layer 0";
  EXPECT_TRUE(hinge().getUseMotor());
  ball().teleport({0, 0.135f, -3});
  ball().setVelocity({0, 0, 8});
  stepSeconds(0.2);
  EXPECT_EQ(gate().dir, -1) << "the backward ray sees the ball coming up the lane behind the gate";
  stepSeconds(0.25);
  ASSERT_TRUE(flap().b_Timer);
  // Spun at speed 8 × 100 = 800°/s towards the ball's side, dying away at 700°/s per second.
  const float v = -hinge().getMotor().targetVelocity;
  EXPECT_GT(v, 600);
  EXPECT_LT(v, 800);
  stepSeconds(1.2);
  EXPECT_FALSE(flap().b_Timer);
  EXPECT_EQ(hinge().getMotor().targetVelocity, 0.0f);
  // The flap turned through the lap counter: each turn scored.
  EXPECT_GE(mission().count("Counter"), 2);
  EXPECT_EQ(manager().player_Score, 10 * mission().count("Counter"));

  // Coming back down the lane: the forward ray sees it, the flap turns the other way.
  ball().teleport({0, 0.135f, 3});
  ball().setVelocity({0, 0, -8});
  stepSeconds(0.2);
  EXPECT_EQ(gate().dir, 1);
  stepSeconds(0.25);
  EXPECT_GT(hinge().getMotor().targetVelocity, 0);
}

TEST_F(SpinnerTest, BeforeAnyBallWasSeenTheFlapDoesNotTurnAndPauseHoldsTheSpin) {
  engine::TriggerEvent e;
  e.other = &object("Ball");
  ball().setVelocity({0, 0, 5});
  gate().onTriggerEnter(e);
  EXPECT_EQ(gate().dir, 0);
  EXPECT_EQ(hinge().getMotor().targetVelocity, 0.0f) << "dir 0: no turn";

  flap().Spin(5);
  object("Flap").send("F_Pause_Start");
  EXPECT_TRUE(hinge().getUseLimits());
  stepSeconds(1);
  EXPECT_EQ(hinge().getMotor().targetVelocity, 500.0f) << "paused: the motor keeps its speed";
  object("Flap").send("F_Pause_Stop");
  EXPECT_FALSE(hinge().getUseLimits());
  stepSeconds(0.5);
  EXPECT_NEAR(hinge().getMotor().targetVelocity, 150.0f, 15.0f) << "the decay goes on";
}

TEST_F(SpinnerTest, ABallLeavingTheLapCounterCountsLikeATurn) {
  engine::TriggerEvent e;
  e.other = &object("Ball");
  comp<Spinner_LapCounter>("Laps").onTriggerExit(e);
  EXPECT_EQ(mission().ints, std::vector<int>{12});
  EXPECT_EQ(comp<Spinner_LapCounter>("Laps").index_info(), 12);
}

TEST_F(SpinnerTest, RolloverCountsBallsOnly) {
  comp<physics::RigidBody>("Crate").setVelocity({0, 0, 5});
  stepSeconds(0.6);
  EXPECT_EQ(mission().count("Counter"), 0) << "a body not tagged Ball";
  ball().teleport({3, 0.135f, -1});
  ball().setVelocity({0, 0, 5});
  stepSeconds(0.6);
  EXPECT_EQ(mission().ints, std::vector<int>{21});
  EXPECT_EQ(manager().player_Score, 750);
  EXPECT_EQ(manager().BONUS_Global_Hit_Counter, 1);
}

}  // namespace
