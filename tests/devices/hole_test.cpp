// Kickout holes and the kickback kicker on a flat floor: a ball rolls onto
// the hole's box, is caught, sunk, held, lifted out at "Spawn_Hole" and shot;
// the game manager's quit and a new game through the interface coin leave
// every hole ready to catch again.

#include <functional>
#include <string>

#include "devices/Hole.h"
#include "devices/Target.h"
#include "devices/Toys.h"
#include "devices/movingObject.h"
#include "lights/ChangeSpriteRenderer.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/scene_checks.h"
#include "devices/device_fixture.h"
#include "game/Ball.h"
#include "game/Manager_Game.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

using namespace pl;

namespace {

constexpr float kR = 0.05f;  // ball radius

// The floor's top is y = 0. A hole's origin is where the caught ball's
// centre is put: one radius above the floor, over its box, whose top is
// flush with the floor.
constexpr const char* kSpawn = R"(, "children": [{"name": "Spawn_Hole", "position": [0, 0.02, 0.3]}])";

std::string sceneJson(const std::string& holeFields, const std::string& spawn, const std::string& extraObjects) {
  return R"({
  "settings": {"physics": {"gravity": [0, -9.81, 0]}},
  "templates": {"Ball": {"name": "Ball", "tag": "Ball", "components": [
    {"type": "RigidBody", "mass": 0.08, "continuous": true},
    {"type": "SphereCollider", "radius": 0.05, "friction": 0.2},
    {"type": "Ball"}]}},
  "objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "ball": "Ball",
      "Loop_AnimDemoPlayfield": false, "Txt_Game": [)" + test::numberedTexts() + R"(]}]},
    {"name": "Plunger_Spawn", "position": [3, 0.05, 0]},
    {"name": "Mission", "components": [{"type": "MessageLog"}]},
    {"name": "Floor", "components": [{"type": "BoxCollider", "size": [10, 0.1, 20], "center": [0, -0.05, 0]}]},
    {"name": "Hole", "tag": "Hole", "position": [0, 0.05, 2], "components": [
      {"type": "BoxCollider", "size": [0.2, 0.01, 0.2], "center": [0, -0.055, 0]},
      {"type": "AudioSource"},
      {"type": "Hole", "index": 4, "Parent_Manager": ["Mission"], "Points": 5000)" + holeFields + R"(}])" +
         spawn + "}" + extraObjects + R"(
  ]})";
}



// The lamp, toys, moving part, kickback door and a second hole used by the tests.
constexpr const char* kParts = R"(,
    {"name": "HoleLamp", "components": [{"type": "ChangeSpriteRenderer", "On": true}]},
    {"name": "ToyIn", "components": [{"type": "Toys", "Mode_Animator": false, "Mode_Particle": true, "ParticleTime": 9}]},
    {"name": "ToyOut", "components": [{"type": "Toys", "Mode_Animator": false, "Mode_Particle": true, "ParticleTime": 9}]},
    {"name": "Slider", "components": [{"type": "movingObject", "endPosition": 0}]},
    {"name": "Door", "position": [0, -0.25, 0], "components": [{"type": "Target", "MinMagnitude": 1000}]})";

constexpr const char* kOrdinary = R"(, "obj_Led": "HoleLamp", "Toy_Enter": "ToyIn", "AnimNunEnter": 2,
    "Toy_Exit": "ToyOut", "MovingObjects": "Slider", "bClose": true,
    "Sfx_Load_Ball": "sounds/kickout_hole.wav", "Sfx_Shoot_Ball": "sounds/plunger_kick.wav")";

constexpr const char* kKickback = R"(, "Mission_Kickback": true, "obj_Target": "Door", "Explosion_force": 8,
    "Part_1_TimeToRespawn": 0.5, "KickbackLedAnimation": 3)";

class HoleTest : public test::DeviceFixture {
 protected:
  void open(const std::string& holeFields = kOrdinary, const std::string& spawn = kSpawn) {
    load(sceneJson(holeFields, spawn, kParts));
    frames(1);
  }
  Hole& hole() { return comp<Hole>("Hole"); }
  Manager_Game& manager() { return comp<Manager_Game>("Manager_Game"); }
  test::MessageLog& mission() { return comp<test::MessageLog>("Mission"); }
  physics::BoxCollider& box() { return comp<physics::BoxCollider>("Hole"); }
  /// A new ball at `from` rolling along +z at `speed`.
  engine::Object& roll(Vec3 from, float speed) {
    engine::Object* b = scene().instantiate(scene().findTemplate("Ball"), from, Quat::identity());
    b->getComponent<physics::RigidBody>()->setVelocity({0, 0, speed});
    return *b;
  }
  /// Rolls a ball into the hole and runs frames until it is caught.
  engine::Object& catchBall() {
    engine::Object& b = roll({0, kR, 1.2f}, 1.5f);
    const int n = framesUntil([&] { return static_cast<bool>(hole().rb); }, 120);
    EXPECT_LT(n, 120) << "the hole never caught the ball";
    return b;
  }
  template <class F>
  int framesUntil(F done, int limit = 1200) {
    int n = 0;
    while (!done() && n < limit) { frames(1); ++n; }
    return n;
  }
  int voices() { return audio::audioOf(engine_).mixer().activeVoices(); }
  static Vec3 pos(engine::Object& o) { return o.transform().position(); }
  static physics::RigidBody& body(engine::Object& o) { return *o.getComponent<physics::RigidBody>(); }
  bool idleAndReady() {
    const Hole& h = hole();
    return h.b_Part_1 && h.b_Part_2 && h.b_Part_3 && h.tmp_Time == 0 && h.tmp_Time_2 == 0 && h.tmp_Time_3 == 0 &&
           !h.rb && box().enabled() && !box().isTrigger;
  }
};

TEST_F(HoleTest, CatchesSinksHoldsLiftsOutAndShoots) {
  open();
  engine::Object& ball = catchBall();
  // The catch: the ball is held (kinematic) over the hole and has started to sink.
  EXPECT_TRUE(body(ball).kinematic());
  EXPECT_FLOAT_EQ(pos(ball).x, 0);
  EXPECT_FLOAT_EQ(pos(ball).z, 2);
  EXPECT_FLOAT_EQ(pos(ball).y, 0.05f - 0.4f * kFrame) << "sinks at 0.4 units per second";
  EXPECT_EQ(mission().ints, std::vector<int>{4});
  EXPECT_EQ(manager().player_Score, 5000);
  EXPECT_EQ(manager().BONUS_Global_Hit_Counter, 1);
  EXPECT_FALSE(comp<ChangeSpriteRenderer>("HoleLamp").On);
  EXPECT_TRUE(comp<Toys>("ToyIn").ParticleEnable);
  EXPECT_FALSE(comp<Toys>("ToyOut").ParticleEnable);
  EXPECT_TRUE(comp<movingObject>("Slider").b_openDoor) << "bClose: closeDoor()";
  EXPECT_TRUE(ball.getComponent<Ball>()->b_OnHole);
  EXPECT_EQ(voices(), 1) << "catch sound";

  // The hold time starts only when the ball is 0.023 down.
  int sinking = 0;
  while (!positionsEqual(pos(ball), {0, 0.05f - 0.023f, 2})) {
    EXPECT_EQ(hole().tmp_Time, 0);
    frames(1);
    ASSERT_LT(++sinking, 10);
  }
  EXPECT_EQ(sinking, 3) << "0.023 at 0.4/s: the fourth frame counting the catch";
  EXPECT_FLOAT_EQ(hole().tmp_Time, kFrame);
  const int held = framesUntil([&] { return hole().b_Part_1; });
  EXPECT_NEAR(held, 119, 1) << "2 s of hold counted from the arrival";

  // Phase 2 started in the same frame: placed 0.023 below the exit, moved up, box off.
  EXPECT_FALSE(hole().b_Part_2);
  EXPECT_FALSE(box().enabled());
  EXPECT_FLOAT_EQ(pos(ball).y, 0.07f - 0.023f + 0.4f * kFrame);
  EXPECT_FLOAT_EQ(pos(ball).z, 2.3f);
  EXPECT_TRUE(body(ball).kinematic());

  // With no wait at the exit the shot fires in the frame the ball gets there.
  const int lifting = framesUntil([&] { return hole().b_Part_2; });
  EXPECT_EQ(lifting, 3);
  EXPECT_FALSE(hole().rb);
  EXPECT_FALSE(body(ball).kinematic());
  EXPECT_FALSE(ball.getComponent<Ball>()->b_OnHole);
  EXPECT_TRUE(comp<Toys>("ToyOut").ParticleEnable);
  EXPECT_TRUE(hole().b_Part_3) << "an ordinary hole has no phase 3";
  frames(1);
  EXPECT_NEAR(body(ball).velocity().z, 5, 1e-4) << "Explosion_force along the exit's forward axis";
  EXPECT_FALSE(box().enabled());

  // The box is back 0.1 s of game time after the shot.
  const int off = framesUntil([&] { return box().enabled(); });
  EXPECT_GE(off, 4);
  EXPECT_LE(off, 6);
  EXPECT_TRUE(idleAndReady());
  EXPECT_EQ(mission().ints.size(), 1u) << "one catch, one report";
  EXPECT_EQ(hole().hits(), 1);
}

TEST_F(HoleTest, ShotStrengthAndSound) {
  struct Case {
    const char* fields;
    float lo, hi;
    bool sound;
  } cases[] = {
      {R"(, "Part_1_TimeToRespawn": 0.1, "Sfx_Shoot_Ball": "sounds/plunger_kick.wav")", 5, 5, true},
      {R"(, "Part_1_TimeToRespawn": 0.1, "randomForce": 3, "Sfx_Shoot_Ball": "sounds/plunger_kick.wav")", 5, 8, true},
      {R"(, "Part_1_TimeToRespawn": 0.1, "Explosion_force": 0, "Sfx_Shoot_Ball": "sounds/plunger_kick.wav")", 0, 0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    open(c.fields);
    engine::Object& ball = catchBall();
    framesUntil([&] { return !hole().b_Part_2; });
    framesUntil([&] { return hole().b_Part_2; });
    EXPECT_EQ(voices(), c.sound ? 1 : 0);
    frames(1);
    EXPECT_GE(body(ball).velocity().z, c.lo - 1e-4f);
    EXPECT_LE(body(ball).velocity().z, c.hi + 1e-4f);
  }
}

TEST_F(HoleTest, WaitAtTheExitBeforeTheShot) {
  open(R"(, "Part_1_TimeToRespawn": 0.1, "Part_2_TimeBeforeAddingForce": 0.5)");
  engine::Object& ball = catchBall();
  framesUntil([&] { return !hole().b_Part_2; });
  framesUntil([&] { return positionsEqual(pos(ball), pos(object("Hole/Spawn_Hole"))); });
  const int waited = framesUntil([&] { return hole().b_Part_2; });
  EXPECT_EQ(waited, 29) << "0.5 s at the exit, the first frame there counted";
  EXPECT_FALSE(body(ball).kinematic());
}

TEST_F(HoleTest, KickbackCountsAtOnceLetsTheBallThroughAndRaisesItsDoor) {
  test::LogCapture log;
  open(kKickback);
  engine::Object& ball = catchBall();
  EXPECT_TRUE(box().isTrigger) << "the ball passes through the box while the kickback works";
  EXPECT_TRUE(log.contains("lamp show 3")) << "the kickback lamp show is asked for";
  EXPECT_TRUE(positionsEqual(pos(ball), pos(object("Hole")))) << "a kickback does not sink the ball";
  EXPECT_FLOAT_EQ(hole().tmp_Time, kFrame) << "the hold time runs from the catch";
  EXPECT_FALSE(comp<Target>("Door").isUp());

  framesUntil([&] { return hole().b_Part_1; });
  EXPECT_FALSE(box().enabled());
  framesUntil([&] { return hole().b_Part_2; });
  EXPECT_FALSE(hole().b_Part_3);
  EXPECT_FALSE(body(ball).kinematic());
  frames(1);
  EXPECT_NEAR(body(ball).velocity().z, 8, 1e-4);

  // Phase 3: 0.5 s after the shot the door rises and the box is solid again.
  const int closing = framesUntil([&] { return hole().b_Part_3; });
  EXPECT_GE(closing, 28);
  EXPECT_LE(closing, 30);
  EXPECT_TRUE(comp<Target>("Door").isUp());
  EXPECT_TRUE(idleAndReady());
}

TEST_F(HoleTest, AnOccupiedHoleIgnoresASecondBall) {
  open();
  catchBall();
  engine::Object& second = roll({1, kR, 0}, 0);
  engine::Contact c;
  c.other = &second;
  c.otherBody = second.getComponent<physics::RigidBody>();
  hole().onContactEnter(c);
  EXPECT_EQ(mission().ints.size(), 1u);
  EXPECT_EQ(manager().player_Score, 5000);
  EXPECT_FALSE(body(second).kinematic());
  EXPECT_FALSE(second.getComponent<Ball>()->b_OnHole);
  EXPECT_EQ(hole().hits(), 1);
}

TEST_F(HoleTest, GamePauseFreezesEveryPhase) {
  open(kKickback);
  catchBall();
  frames(10);
  const float held = hole().tmp_Time;
  manager().Pause_Game();
  EXPECT_TRUE(hole().Pause);
  stepSeconds(3);
  EXPECT_EQ(hole().tmp_Time, held);
  EXPECT_FALSE(hole().b_Part_1);
  manager().Pause_Game();
  EXPECT_FALSE(hole().Pause);
  frames(1);
  EXPECT_FLOAT_EQ(hole().tmp_Time, held + kFrame);

  // The box comes back 0.1 s after a shot even when the game is paused at once.
  framesUntil([&] { return hole().b_Part_2 && !hole().b_Part_3; });
  ASSERT_FALSE(box().enabled());
  manager().Pause_Game();
  stepSeconds(0.2);
  EXPECT_TRUE(box().enabled()) << "the routine runs on through the pause";
  EXPECT_FALSE(hole().b_Part_3) << "phase 3 waits for the resume";
  manager().Pause_Game();

  // One toggle more than the game's pair leaves it frozen.
  hole().F_Pause();
  stepSeconds(3);
  EXPECT_FALSE(hole().b_Part_3);
  EXPECT_TRUE(box().isTrigger) << "the kickback never closes";
}

// Quit from every phase: the manager's return to the attract state leaves
// the hole empty, its box solid and enabled and its timers idle, and it
// catches and shoots the next ball.
TEST_F(HoleTest, QuitInEachPhaseAndTheHoleCatchesAgain) {
  struct Case {
    const char* name;
    const char* fields;
    std::function<bool(const Hole&)> reached;
    bool paused;
  } cases[] = {
      {"sinking", kOrdinary, [](const Hole& h) { return !h.b_Part_1; }, false},
      {"holding", kOrdinary, [](const Hole& h) { return h.tmp_Time > 0.5f; }, false},
      {"holding, paused", kOrdinary, [](const Hole& h) { return h.tmp_Time > 0.5f; }, true},
      {"lifting out", kOrdinary, [](const Hole& h) { return !h.b_Part_2; }, false},
      {"waiting at the exit", R"(, "Part_2_TimeBeforeAddingForce": 1)",
       [](const Hole& h) { return h.tmp_Time_2 > 0.2f; }, false},
      {"just shot, box off", kOrdinary, [](const Hole& h) { return h.b_Part_2 && !h.rb && h.Box_Col && !h.Box_Col->enabled(); },
       false},
      {"kickback holding", kKickback, [](const Hole& h) { return h.tmp_Time > 0.2f; }, false},
      {"kickback lifting out", kKickback, [](const Hole& h) { return !h.b_Part_2; }, false},
      {"kickback closing", kKickback, [](const Hole& h) { return !h.b_Part_3; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.fields);
    catchBall();
    ASSERT_LT(framesUntil([&] { return c.reached(hole()); }), 1200);
    if (c.paused) manager().Pause_Game();
    manager().InitGame_GoToMainMenu();
    EXPECT_TRUE(idleAndReady());
    EXPECT_FALSE(hole().Pause);
    EXPECT_FALSE(hole().tmp_Ball);
    // The box stays on: the shot's routine no longer switches anything.
    stepSeconds(1);
    EXPECT_TRUE(idleAndReady());

    const std::size_t reports = mission().ints.size();
    engine::Object& next = catchBall();
    EXPECT_EQ(mission().ints.size(), reports + 1);
    framesUntil([&] { return !hole().b_Part_2; });
    framesUntil([&] { return hole().b_Part_2; });
    EXPECT_FALSE(body(next).kinematic()) << "shot out again";
  }
}

TEST_F(HoleTest, AHeldBallDestroyedByANewGameLeavesTheHoleReady) {
  for (const char* fields : {kOrdinary, kKickback}) {
    SCOPED_TRACE(fields);
    open(fields);
    catchBall();
    frames(5);
    // The interface coin starts a game: the balls on the table go, no initHole.
    manager().InsertCoin_GameStart();
    frames(1);
    EXPECT_TRUE(idleAndReady());
    engine::Object& next = catchBall();
    EXPECT_TRUE(body(next).kinematic());
    EXPECT_FALSE(hole().b_Part_1);
  }
}

TEST_F(HoleTest, WithoutSpawnHoleTheHoleShootsFromItsOwnPlace) {
  open(R"(, "Part_1_TimeToRespawn": 0.1)", "");
  bool reported = false;
  for (const auto& issue : engine::SceneChecks::global().run(scene()))
    if (issue.object == "Hole" && issue.message.find("Spawn_Hole") != std::string::npos) reported = true;
  EXPECT_TRUE(reported) << "a hole without \"Spawn_Hole\" is a scene fault";
  engine::Object& ball = catchBall();
  framesUntil([&] { return !hole().b_Part_2; });
  framesUntil([&] { return hole().b_Part_2; });
  EXPECT_TRUE(positionsEqual(pos(ball), pos(object("Hole")))) << "lifted out at the hole itself";
  frames(1);
  // Shot from inside the floor's reach: the floor's contact takes a little off.
  EXPECT_NEAR(body(ball).velocity().z, 5, 0.1f) << "along the hole's own forward axis";
  EXPECT_NEAR(body(ball).velocity().x, 0, 1e-4f);
}

}  // namespace
