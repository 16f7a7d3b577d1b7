// Comet's missions in play: balls shot at the drop bank and into the pop
// bumpers complete "DROP ZONE" (LCD texts, lamps, score, the multiplier
// reward, the LCD animations); its time limit runs out when the pops are
// missed; the other missions wait in pause mode meanwhile.

#include <string>

#include "devices/Target.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_loader.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "support/scene_fixture.h"

namespace {

using pl::Vec3;
using pl::engine::Object;

class CometMissionsTest : public pl::test::SceneFixture {
 protected:
  void SetUp() override {
    auto r = pl::engine::loadSceneByName(engine_, "Table_Comet");
    for (const auto& f : r.faults) ADD_FAILURE() << f.text();
    ASSERT_TRUE(r.ok());
    engine_.setScene(std::move(r.scene));
    frames(1);
    manager().F_InsertCoin_GameStart();
    stepSeconds(2);  // the new-ball lamp show is over
  }
  Manager_Game& manager() { return *object("Manager_Game").getComponent<Manager_Game>(); }
  Mission_Start& mission(const char* name) { return *object(name).getComponent<Mission_Start>(); }
  bool lit(const char* lamp) { return object(lamp).getComponent<ChangeSpriteRenderer>()->On; }
  bool up(const char* target) { return object(target).getComponent<Target>()->isUp(); }
  std::string lcd() { return object("txt_Score").getComponent<pl::ui::Text>()->getText(); }
  std::string timerLine() { return object("txt_Timer").getComponent<pl::ui::Text>()->getText(); }

  /// The ball in play, put at `from` (table frame, on the playfield) and sent towards `to` at `speed`.
  void shoot(Vec3 from, Vec3 to, float speed) {
    Object* ball = scene().findWithTag("Ball");
    ASSERT_NE(ball, nullptr);
    const pl::engine::Transform& table = object("Table").transform();
    auto* body = ball->getComponent<pl::physics::RigidBody>();
    body->teleport(table.transformPoint(from));
    body->setVelocity(table.transformDirection((to - from).normalized() * speed));
  }
  /// A point on the playfield in the table frame, where the ball's centre rolls.
  Vec3 onField(const char* object_) {
    const Vec3 p = object("Table").transform().inverseTransformPoint(object(object_).transform().position());
    return {p.x, kBallRadius, p.z};
  }
  /// Runs frames until `done` holds, at most `seconds`.
  template <class F>
  bool runUntil(F done, double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60) && !done(); ++f) frames(1);
    return done();
  }

  static constexpr float kBallRadius = 0.135f;
};

// The drop bank faces the lower playfield: each target is shot from below.
TEST_F(CometMissionsTest, DropZoneIsCompletedByShotsAtTheDropBankAndIntoThePops) {
  Mission_Start& drops = mission("Mission_DropZone");
  EXPECT_TRUE(lit("Lamp_Drop_1") && lit("Lamp_Drop_2") && lit("Lamp_Drop_3")) << "the bank stands, its lamps lit";
  EXPECT_TRUE(lit("Lamp_Arrow_Left")) << "COMET STORM's first part: the spinner orbit";

  const char* bank[] = {"Drop_1", "Drop_2", "Drop_3"};
  const char* lamps[] = {"Lamp_Drop_1", "Lamp_Drop_2", "Lamp_Drop_3"};
  for (int i = 0; i < 3; ++i) {
    const Vec3 target = onField(bank[i]);
    const Vec3 facing =
        object("Table").transform().inverseTransformDirection(object("Drop_Bank").transform().forward());
    const Vec3 from = target - Vec3{facing.x, 0, facing.z}.normalized() * 0.7f;
    shoot(from, target, 10);
    ASSERT_TRUE(runUntil([&] { return drops.Step == i + 1 || (i == 2 && drops.Step == 4); }, 1.5))
        << "the shot at " << bank[i] << " counts";
    EXPECT_FALSE(up(bank[i])) << "the target dropped";
    if (i < 2) {
      EXPECT_FALSE(lit(lamps[i]));
      EXPECT_EQ(lcd(), "<size=9>DROP ZONE\n<size=13>DROPS " + std::to_string(2 - i));
    }
  }
  // The third target starts the timed phase: the other missions wait (their
  // lamps dark) and the start animation plays on the LCD.
  EXPECT_EQ(drops.timesStarted(), 1);
  EXPECT_EQ(lcd(), "<size=9>DROP ZONE\n<size=13>HIT THE POPS!");
  EXPECT_EQ(timerLine(), "20");
  EXPECT_TRUE(mission("Mission_Ice").b_Pause);
  EXPECT_TRUE(mission("Mission_Slalom").b_Pause);
  EXPECT_TRUE(mission("Mission_Storm").b_Pause);
  ASSERT_NE(scene().find("LCD_Content"), nullptr);
  EXPECT_NE(scene().find("LCD_Content")->find("LCD_Mission_Go"), nullptr);
  stepSeconds(2.5);  // the start's lamp show
  EXPECT_FALSE(lit("Lamp_Arrow_Left")) << "COMET STORM waits";
  EXPECT_FALSE(lit("Lamp_Drop_1") || lit("Lamp_Drop_2") || lit("Lamp_Drop_3"));
  EXPECT_EQ(timerLine(), "17") << "counting down";

  // Shots into the pop bumpers: five hits complete the mission.
  const int scoreBefore = manager().player_Score;
  const Vec3 pop = onField("Bumper_3");
  for (int shot = 0; shot < 8 && drops.timesCompleted() == 0; ++shot) {
    shoot(pop - Vec3{0.1f, 0, 0.9f}, pop, 12);
    runUntil([&] { return drops.timesCompleted() > 0; }, 1.5);
  }
  ASSERT_EQ(drops.timesCompleted(), 1) << "spins left: "
                                       << drops.HowManyTime_Gpr1 + drops.HowManyTime_Gpr2 + 1 - drops.Step;
  EXPECT_EQ(manager().multiplier, 2) << "the reward: one multiplier step";
  EXPECT_TRUE(lit("Lamp_x2"));
  EXPECT_GE(manager().player_Score, scoreBefore + 25000) << "the mission's points and the bumpers'";
  EXPECT_EQ(lcd(), "<size=9>DROP ZONE\n<size= 20><size=11>COMPLETE\nMULTIPLIER X2</size>");
  EXPECT_EQ(timerLine(), "");
  ASSERT_NE(scene().find("LCD_Content"), nullptr);
  EXPECT_NE(scene().find("LCD_Content")->find("LCD_Mission_Done"), nullptr);
  EXPECT_FALSE(mission("Mission_Ice").b_Pause) << "the other missions go on";
  // ... and the bank stands again for the next round.
  EXPECT_EQ(drops.Step, 0);
  stepSeconds(1);  // the completion's lamp show is over
  EXPECT_TRUE(lit("Lamp_Arrow_Left")) << "COMET STORM goes on";
  EXPECT_TRUE(up("Drop_1") && up("Drop_2") && up("Drop_3"));
  EXPECT_TRUE(lit("Lamp_Drop_1") && lit("Lamp_Drop_2") && lit("Lamp_Drop_3"));
}

TEST_F(CometMissionsTest, DropZoneFailsWhenItsTwentySecondsRunOut) {
  Mission_Start& drops = mission("Mission_DropZone");
  for (const char* t : {"Drop_1", "Drop_2", "Drop_3"}) object(t).send("Desactivate_Object");
  for (int index : {6, 7, 8}) object("Mission_DropZone").send("Counter", index);
  ASSERT_EQ(drops.timesStarted(), 1);
  // The ball waits on the plunger meanwhile.
  runUntil([&] { return drops.timesFailed() > 0; }, 21);
  EXPECT_EQ(drops.timesFailed(), 1);
  EXPECT_EQ(lcd(), "<size=9>DROP ZONE\n<size=13>TIME UP");
  EXPECT_EQ(timerLine(), "");
  EXPECT_FALSE(mission("Mission_Ice").b_Pause);
}

}  // namespace
