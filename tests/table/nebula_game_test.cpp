// Games on the Nebula table with scripted input: the coin, the launch, the
// lane's nudge zones, the multiball kicker in the plunger lane and the drain,
// through the scene's own components.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "cameras/CameraSmoothFollow.h"
#include "game/Manager_Game.h"
#include "platform/physics/rigid_body.h"
#include "table/table_fixture.h"

namespace pl {
namespace {

using engine::Object;

class NebulaGame : public test::TableFixture {
 protected:
  NebulaGame() : TableFixture("Table_Nebula") {}

  Manager_Game& manager() { return *object("Manager_Game").getComponent<Manager_Game>(); }
  /// A coin: on a table without a menu panel the plunger key starts the game.
  void coin() { tap(input::Key::Return); }
  /// A full pull of the plunger and its release.
  void launch() {
    key(input::Key::Return, true);
    runUntil(0.8f, [] { return false; });
    key(input::Key::Return, false);
  }
  Object* ball() { return scene().findWithTag("Ball"); }
};

TEST_F(NebulaGame, ACoinServesABallOnThePlungerAndALaunchTurnsTouchNudgingOn) {
  coin();
  ASSERT_TRUE(manager().b_Game);
  runUntil(2, [] { return false; });
  Object* b = ball();
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(local(*b).x, 2.605f, 0.02f) << "the ball waits in the plunger lane";
  EXPECT_FALSE(manager().MobileNudge) << "no nudging while the ball waits";
  launch();
  const float t = runUntil(2, [&] { return manager().MobileNudge; });
  EXPECT_LT(t, 2.0f) << "the ball passed the nudge-enable zone on its way up the lane";
}

// Multiball serving: each new ball falls onto the kicker in the lane, which
// holds it and fires it up the lane and round the arch, with no plunger. The
// game's ball is in play first: a ball still waiting on the plunger keeps the
// lane full and serving waits for its launch.
TEST_F(NebulaGame, TheKickerInTheLaneFiresEveryServedBallOfAMultiball) {
  coin();
  runUntil(1, [] { return false; });
  manager().F_MultiBall();
  runUntil(2, [] { return false; });
  EXPECT_EQ(manager().Number_Of_Ball_On_Board, 1) << "the lane is full";
  launch();
  float highest = -10;
  int aboveTheLane = 0;
  runUntil(5, [&] {
    int up = 0;
    for (Object* b : scene().findAllWithTag("Ball")) {
      const Vec3 p = local(*b);
      highest = std::max(highest, p.z);
      if (p.z > 2.5f) ++up;
    }
    aboveTheLane = std::max(aboveTheLane, up);
    return false;
  });
  std::printf("multiball: %d balls on board, highest z %.2f\n", manager().Number_Of_Ball_On_Board, highest);
  EXPECT_GE(manager().Number_Of_Ball_On_Board, 3);
  EXPECT_GT(highest, 4.5f) << "a served ball went round the arch";
  EXPECT_GE(aboveTheLane, 1);
}

// The camera: a full pull's ball comes down the left orbit into the focus
// zone of the table's top (view 9), and back down the playfield it leaves
// it for the view the player had.
TEST_F(NebulaGame, TheTopFocusZoneTakesTheCameraAndTheBallLeavesIt) {
  auto& pivot = *object("Pivot_Cam").getComponent<CameraSmoothFollow>();
  coin();
  runUntil(2, [] { return false; });
  launch();
  ASSERT_TRUE(runUntil(4, [&] { return pivot.Cam_Style == 9; }) < 4) << "the focus view";
  EXPECT_EQ(pivot.LastCam, 1) << "a focus view keeps the player's view";
  EXPECT_TRUE(runUntil(6, [&] { return pivot.Cam_Style != 9; }) < 6) << "left the zone";
}

// A ball that runs down between the flippers drains; the next ball is served.
TEST_F(NebulaGame, ADrainedBallIsReplacedByTheNextBall) {
  coin();
  runUntil(1, [] { return false; });
  Object* b = ball();
  ASSERT_NE(b, nullptr);
  auto* rb = b->getComponent<physics::RigidBody>();
  rb->teleport(table_->transform().transformPoint({-0.225f, 0.14f, -4.6f}), b->transform().rotation());
  rb->setVelocity(table_->transform().transformDirection({0, 0, -3}));
  const int before = manager().Ball_num;
  const float t = runUntil(12, [&] { return manager().Ball_num == before + 1 && ball() != nullptr; });
  EXPECT_LT(t, 12.0f) << "the next ball was served after the end-of-ball display";
}

}  // namespace
}  // namespace pl
