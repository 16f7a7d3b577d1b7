// Pause, tilt and the multiball start at their edges: the resume reaches
// exactly what the pause reached, a ball served after a tilt plays like a new
// ball, and a multiball whose only ball drains during its start delay is
// called off instead of serving balls into the end-of-ball display.

#include <string>

#include "cameras/camera_rig.h"
#include "devices/Flippers.h"
#include "devices/Spring_Launcher.h"
#include "game/Anim_On_LCD.h"
#include "platform/prefs/prefs_service.h"

using namespace pl;

namespace {

// The text opens with a comma because it continues the rig's own object list. Anim_Hidden starts
// inactive so that a pause finds only Anim, and Target carries a MessageLog so that messages sent
// to it can be counted.
constexpr const char* kParts = R"(,
  {"name": "LCD", "children": [
    {"name": "Anim", "tag": "Led_animation", "components": [
      {"type": "Animator", "controller": "anim/lcd_mission.controller.json"}, {"type": "Anim_On_LCD"}]},
    {"name": "Anim_Hidden", "tag": "Led_animation", "active": false, "components": [
      {"type": "Animator", "controller": "anim/lcd_mission.controller.json"}, {"type": "Anim_On_LCD"}]}]},
  {"name": "Flip", "tag": "Flipper", "components": [{"type": "Flippers"}]},
  {"name": "Plunger", "tag": "Plunger", "components": [{"type": "Spring_Launcher"}]},
  {"name": "Target", "components": [{"type": "MessageLog"}]},
  {"name": "Kick_Spawn"},
  {"name": "Kicker", "tag": "Hole_Multi", "components": [{"type": "BoxCollider"}, {"type": "MultiBall", "Spawn": "Kick_Spawn"}]})";

class PauseTiltTest : public pl::test::CameraFixture {
 protected:
  // Wires Kicker in as the multiball launcher and Target as an object to deactivate. Each call
  // opens a table anew, so take the manager from the returned reference rather than keeping one
  // from an earlier call.
  Manager_Game& openTable() {
    pl::test::RigOptions o = pl::test::withObjects(kParts);
    o.managerFields = R"(, "obj_Launcher_MultiBall": "Kicker", "Deactivate_Obj": ["Target"])";
    open(o);
    return manager();
  }
  float animSpeed(std::string_view name) { return comp<anim::Animator>(name).getSpeed(); }
  int balls() { return static_cast<int>(scene().findAllWithTag("Ball").size()); }
  // One press brings b_Tilt to 1 and the second to 2, which is the tilt. A failed ASSERT here
  // leaves only this helper, not the calling test.
  void tilt() {
    press("t");
    press("t");
    ASSERT_EQ(manager().b_Tilt, 2);
  }
};

TEST_F(PauseTiltTest, TheResumeTogglesExactlyWhatThePauseToggled) {
  Manager_Game& m = openTable();
  m.Pause_Game();
  EXPECT_EQ(animSpeed("Anim"), 0.0f);
  EXPECT_TRUE(comp<Flippers>("Flip").b_Pause);
  // The LCD is hidden while paused (a turn to portrait), and another animation is shown.
  object("LCD").setActive(false);
  // Flip is switched off after being paused and back on after the resume, so its flag is cleared
  // only if the resume still reaches an object that was inactive at the time.
  object("Flip").setActive(false);
  object("Anim_Hidden").setActive(true);
  // The resume must work from what the pause touched, not from what is active now. A fresh search
  // could miss Anim, leaving it at 0, or toggle Anim_Hidden, which was never frozen, to the wrong
  // speed.
  m.Pause_Game();
  object("LCD").setActive(true);
  object("Flip").setActive(true);
  EXPECT_EQ(animSpeed("Anim"), 1.0f) << "the hidden animation was resumed too";
  EXPECT_EQ(animSpeed("Anim_Hidden"), 1.0f) << "an animation the pause did not freeze is not toggled";
  EXPECT_FALSE(comp<Flippers>("Flip").b_Pause) << "a flipper paused and then switched off is released";
  // The next pause starts from what is there then.
  m.Pause_Game();
  EXPECT_EQ(animSpeed("Anim_Hidden"), 0.0f);
  m.Pause_Game();
  EXPECT_EQ(animSpeed("Anim_Hidden"), 1.0f);
  EXPECT_EQ(animSpeed("Anim"), 1.0f);
}

TEST_F(PauseTiltTest, ABallServedAfterATiltPlaysLikeANewBall) {
  // Both rewards must clear the tilt in the same way. The table is reopened on each pass, and the
  // trace names the reward in a failure.
  for (const char* reward : {"BallSaver", "ExtraBall"}) {
    SCOPED_TRACE(reward);
    Manager_Game& m = openTable();
    m.F_InsertCoin_GameStart();
    frames(1);
    tilt();
    EXPECT_FALSE(comp<Flippers>("Flip").Activate);
    EXPECT_TRUE(comp<Spring_Launcher>("Plunger").b_Tilt);
    // A reward bought meanwhile is collected at the drain and serves the next ball.
    prefs::storeOf(engine_).setString(reward, "Enabled");
    // Handing the ball to gamePlay plays the part of the drain. The reward is stored after the
    // tilt and before this call, so it is collected while b_Tilt is still 2.
    m.gamePlay(scene().findWithTag("Ball"));
    frames(1);
    // True means that the ball is replaced without the end-of-ball display; a lost ball leaves it
    // false, as the multiball case below checks.
    EXPECT_EQ(m.b_Ballout_Part_1, true) << "no end-of-ball display";
    EXPECT_EQ(balls(), 1);
    EXPECT_EQ(m.b_Tilt, 0);
    EXPECT_TRUE(comp<Flippers>("Flip").Activate);
    EXPECT_FALSE(comp<Spring_Launcher>("Plunger").b_Tilt);
    frames(70);
    press("t");
    // One press counts from zero again and gives 1. A tilt count left over from the previous ball
    // would not.
    EXPECT_EQ(m.b_Tilt, 1) << "nudging works again";
  }
}

TEST_F(PauseTiltTest, AMultiballWhoseOnlyBallDrainsDuringItsStartDelayIsCalledOff) {
  Manager_Game& m = openTable();
  m.F_InsertCoin_GameStart();
  frames(1);
  m.F_Mission_MultiBall(-1, 3);
  // Confirms the multiball view is really entered, so that finding view 1 at the end proves it was
  // left.
  ASSERT_EQ(selector().CamView, 6);
  // One second falls inside the start delay: the saved-ball case waits equally long and still
  // finds the delay flag set.
  stepSeconds(1);
  // The count is taken just before the drain, so messages sent earlier do not matter and exactly
  // one more is expected.
  const int dropped = comp<pl::test::MessageLog>("Target").count("Desactivate_Object");
  m.gamePlay(scene().findWithTag("Ball"));
  EXPECT_FALSE(m.TimeToWaitBeforeMultiBallStart);
  EXPECT_FALSE(m.b_Ballout_Part_1) << "the ball is lost";
  EXPECT_EQ(comp<pl::test::MessageLog>("Target").count("Desactivate_Object"), dropped + 1) << "raised objects drop";
  int most = 0;
  // Runs 480 single frames and keeps the highest ball count. Checking only at the end would miss
  // extra balls that were served and had drained by then.
  for (int i = 0; i < 60 * 8; ++i) {
    frames(1);
    most = std::max(most, balls());
  }
  EXPECT_FALSE(m.Multi_Ball);
  EXPECT_EQ(most, 1) << "only the next ball is served";
  EXPECT_EQ(balls(), 1);
  EXPECT_EQ(m.Ball_num, 1);
  EXPECT_EQ(selector().CamView, 1) << "the multiball view is left";
  EXPECT_FALSE(selector().CameraMultiBall);
}

TEST_F(PauseTiltTest, ASavedBallDuringTheStartDelayKeepsTheMultiball) {
  Manager_Game& m = openTable();
  m.F_InsertCoin_GameStart();
  frames(1);
  // The saver is switched on before the multiball begins, so the same drain as in the case above
  // now returns the ball and the start delay carries on.
  m.F_Ball_Saver_On();
  m.F_Mission_MultiBall(-1, 3);
  stepSeconds(1);
  m.gamePlay(scene().findWithTag("Ball"));
  EXPECT_TRUE(m.b_Ballout_Part_1);
  EXPECT_TRUE(m.TimeToWaitBeforeMultiBallStart);
  stepSeconds(6);
  // The total matches the 3 passed to F_Mission_MultiBall: the saved ball counts as one of them
  // and does not make a fourth.
  EXPECT_EQ(balls(), 3) << "the saved ball and the multiball's balls";
}

}  // namespace
