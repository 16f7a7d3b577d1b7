// The built-in player on the Comet table: it starts games through the
// plunger key, launches balls and flips; over a simulated stretch of play
// balls are served and drain, and none ever leaves the table.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "app/autoplay.h"
#include "game/Manager_Game.h"
#include "platform/physics/rigid_body.h"
#include "platform/engine/scene_loader.h"

namespace pinlight {
namespace {

struct PlayResult {
  AutoplayStats stats;
  bool gameRunning = false;
  int ballsOnBoard = -1;
};

// One headless run of the table with the player, as `pinlight --headless --autoplay` does it.
PlayResult play(std::uint64_t seed, double seconds, const char* table = "Table_Comet",
                float skill = Autoplayer::kDefaultSkill) {
  pl::engine::EngineConfig config;
  config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  config.fixedFrameTime = 1.0f / 60.0f;
  config.seed = seed;
  pl::engine::Engine engine(config);
  auto r = pl::engine::loadSceneByName(engine, table);
  for (const auto& f : r.faults) ADD_FAILURE() << f.text();
  PlayResult out;
  if (!r.ok()) return out;
  engine.setScene(std::move(r.scene));
  Autoplayer player(engine, seed, skill);
  player.attach();
  engine.runFor(seconds);
  out.stats = player.stats();
  if (pl::engine::Object* m = engine.scene()->find("Manager_Game"))
    if (const auto* manager = m->getComponent<Manager_Game>()) {
      out.gameRunning = manager->b_Game;
      out.ballsOnBoard = manager->Number_Of_Ball_On_Board;
    }
  std::printf("%s", player.summary().c_str());
  return out;
}

TEST(AutoplayComet, ThreeMinutesOfPlayServeAndDrainBallsThatStayOnTheTable) {
  const PlayResult run = play(1, 180);
  const AutoplayStats& s = run.stats;
  EXPECT_EQ(s.leftTable, 0) << s.firstEscape;
  EXPECT_GE(s.drains, 3);
  // The lives ran out once and the player's coin started the next game.
  EXPECT_GE(s.gamesFinished, 1);
  EXPECT_EQ(s.games, s.gamesFinished + 1);
  EXPECT_GE(s.ballsServed, s.drains);
  EXPECT_LE(s.ballsServed, s.drains + 1) << "one ball in play at a time outside multiball";
  EXPECT_GE(s.launches, s.ballsServed - 1) << "every served ball was launched (the last may still wait)";
  EXPECT_GT(s.flips, 10);
  // The game counted the same balls as the player saw.
  EXPECT_TRUE(run.gameRunning);
  EXPECT_EQ(run.ballsOnBoard, s.ballsServed - s.drains);
}

// A seeded five minutes: the player scores, lamps light and go dark, every
// kind of scoring device is hit, and balls last like a novice's, tens of
// seconds.
TEST(AutoplayComet, FiveMinutesScoreLightLampsAndHitEveryDeviceKind) {
  const PlayResult run = play(7, 300);
  const AutoplayStats& s = run.stats;
  EXPECT_EQ(s.leftTable, 0) << s.firstEscape;
  EXPECT_GT(s.totalScore, 10000);
  EXPECT_GT(s.lampsLit, 100);
  EXPECT_GT(s.lampsUnlit, 100);
  EXPECT_GT(s.bumperHits, 0);
  EXPECT_GT(s.slingshotHits, 0);
  EXPECT_GT(s.targetHits, 0);
  EXPECT_GT(s.rolloverHits, 0);
  EXPECT_GT(s.spinnerTurns, 0);
  ASSERT_GT(s.drains, 0);
  EXPECT_GT(s.ballSeconds / s.drains, 10.0) << "average ball";
}

TEST(AutoplayComet, SameSeedPlaysTheSameGame) {
  const PlayResult a = play(7, 40), b = play(7, 40);
  EXPECT_EQ(a.stats.flips, b.stats.flips);
  EXPECT_EQ(a.stats.drains, b.stats.drains);
  EXPECT_EQ(a.stats.launches, b.stats.launches);
  EXPECT_DOUBLE_EQ(a.stats.longestBall, b.stats.longestBall);
}

// Ten minutes of play start and complete the table's missions; the summary
// counts what the missions report.
TEST(AutoplayComet, TenMinutesOfPlayCompleteAMission) {
  const PlayResult run = play(7, 600);
  EXPECT_GE(run.stats.missionsStarted, 1);
  EXPECT_GE(run.stats.missionsCompleted, 1);
  EXPECT_LE(run.stats.missionsCompleted + run.stats.missionsFailed, run.stats.missionsStarted)
      << "on Comet a mission is won or lost only in its second part";
}

// Ten minutes on Nebula, the table with every kind of device: every kind is
// hit, missions start and are completed, games are played to their end and
// no ball leaves the table.
TEST(AutoplayNebula, TenMinutesHitEveryDeviceKindAndCompleteMissions) {
  const PlayResult run = play(7, 600, "Table_Nebula");
  const AutoplayStats& s = run.stats;
  EXPECT_EQ(s.leftTable, 0) << s.firstEscape;
  EXPECT_GE(s.gamesFinished, 1);
  EXPECT_GT(s.bumperHits, 0);
  EXPECT_GT(s.slingshotHits, 0);
  EXPECT_GT(s.targetHits, 0);
  EXPECT_GT(s.rolloverHits, 0);
  EXPECT_GT(s.spinnerTurns, 0);
  EXPECT_GT(s.holeCatches, 0);
  EXPECT_GT(s.switchHits, 0);
  EXPECT_GE(s.missionsStarted, 1);
  EXPECT_GE(s.missionsCompleted, 3);
  EXPECT_GT(s.lampsLit, 100);
}

// The summary's last game score is the running game's score until that game
// ends ("or now"), not the score of a game before it.
TEST(AutoplayComet, LastScoreFollowsTheRunningGame) {
  pl::engine::EngineConfig config;
  config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  config.fixedFrameTime = 1.0f / 60.0f;
  pl::engine::Engine engine(config);
  auto r = pl::engine::loadSceneByName(engine, "Table_Comet");
  ASSERT_TRUE(r.ok());
  engine.setScene(std::move(r.scene));
  Autoplayer player(engine, 1);
  player.attach();
  auto* manager = engine.scene()->find("Manager_Game")->getComponent<Manager_Game>();
  ASSERT_NE(manager, nullptr);
  for (int i = 0; i < 600 && !manager->b_Game; ++i) engine.runFrame();
  ASSERT_TRUE(manager->b_Game) << "the player's coin started no game";
  manager->player_Score = 4321;
  engine.runFor(0.5);
  ASSERT_TRUE(manager->b_Game);
  EXPECT_EQ(player.stats().lastScore, 4321);
  EXPECT_EQ(player.stats().bestScore, 4321);
}

}  // namespace
}  // namespace pinlight

namespace pinlight {
namespace {

// The summary counts what a broken table does to a ball, in a way NaN
// cannot slip past (every comparison with NaN is false): a NaN position, a
// ball off the table, a ball that never drains; each fails the run.
TEST(AutoplayComet, NaNBallsEscapesAndBallsThatNeverDrainAreCountedAndFailTheRun) {
  pl::engine::EngineConfig config;
  config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  config.fixedFrameTime = 1.0f / 60.0f;
  struct Case {
    const char* name;
    pl::Vec3 position;
    double seconds;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{"NaN", {nan, 0, nan}, 1}, Case{"off the table", {40, 0, 0}, 1},
                        Case{"never drains", {}, AutoplayStats::kStuckSeconds + 2}}) {
    SCOPED_TRACE(c.name);
    pl::engine::Engine engine(config);
    auto r = pl::engine::loadSceneByName(engine, "Table_Comet");
    ASSERT_TRUE(r.ok());
    engine.setScene(std::move(r.scene));
    Autoplayer player(engine, 1);
    player.attach();
    pl::engine::Object* ball = nullptr;
    for (int i = 0; i < 900 && !ball; ++i) {
      engine.runFrame();
      ball = engine.scene()->findWithTag("Ball");
    }
    ASSERT_NE(ball, nullptr) << "no ball was served";
    EXPECT_FALSE(player.stats().failed());
    auto* body = ball->getComponent<pl::physics::RigidBody>();
    if (c.seconds > 10) body->setKinematic(true);  // held where it was served
    else body->teleport(c.position);
    engine.runFor(c.seconds);
    const AutoplayStats& s = player.stats();
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.nanBalls, std::isnan(c.position.x) ? 1 : 0);
    EXPECT_EQ(s.leftTable, c.position.x == 40 ? 1 : 0);
    EXPECT_EQ(s.stuckBalls, c.seconds > 10 ? 1 : 0);
    EXPECT_GT(s.longestLive, c.seconds > 10 ? AutoplayStats::kStuckSeconds : 0.0);
    EXPECT_NE(player.summary().find(c.seconds > 10 ? "without draining: 1" : "position: "), std::string::npos);
  }
}

// A good player catches slow balls on a raised bat, holds them and aims the
// shot at what the missions need; over the same seeds it completes clearly
// more missions per ball than a novice, on both tables. The default skill
// plays without cradles, as the recorded seeds expect.
class AutoplaySkill : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplaySkill, AGoodPlayerHoldsCradlesAndCompletesMoreMissionsPerBallThanANovice) {
  struct Totals {
    int missions = 0, drains = 0, cradles = 0, aimed = 0;
    double perBall() const { return drains > 0 ? static_cast<double>(missions) / drains : 0.0; }
  };
  Totals novice, good;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    const PlayResult n = play(seed, 600, GetParam(), 0.0f);
    const PlayResult g = play(seed, 600, GetParam(), 1.0f);
    EXPECT_EQ(n.stats.cradles, 0) << "a novice holds no cradle";
    EXPECT_GE(g.stats.cradles, 20) << "seed " << seed;
    EXPECT_LE(g.stats.aimedShots, g.stats.cradles) << "every aimed shot leaves a cradle";
    EXPECT_EQ(g.stats.leftTable, 0) << g.stats.firstEscape;
    for (auto [t, r] : {std::pair{&novice, &n}, std::pair{&good, &g}}) {
      t->missions += r->stats.missionsCompleted;
      t->drains += r->stats.drains;
      t->cradles += r->stats.cradles;
      t->aimed += r->stats.aimedShots;
    }
  }
  std::printf("%s: missions per ball %.3f at skill 0, %.3f at skill 1 (%d cradles, %d aimed shots)\n", GetParam(),
              novice.perBall(), good.perBall(), good.cradles, good.aimed);
  EXPECT_GT(good.aimed, good.cradles / 2);
  EXPECT_GT(good.perBall(), 1.3 * novice.perBall());
}

TEST(AutoplaySkillDefault, TheDefaultSkillHoldsNoCradle) {
  const PlayResult r = play(4, 300);
  EXPECT_EQ(r.stats.cradles, 0);
  EXPECT_EQ(r.stats.aimedShots, 0);
  EXPECT_GT(r.stats.flips, 10);
}

INSTANTIATE_TEST_SUITE_P(Tables, AutoplaySkill, ::testing::Values("Table_Comet", "Table_Nebula"),
                         [](const auto& p) { return std::string(p.param).substr(6); });

}  // namespace
}  // namespace pinlight
