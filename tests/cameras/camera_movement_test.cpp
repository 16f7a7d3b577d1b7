// The view selector and the follower's operations, each driven by the
// component that really sends it: the game manager (view binding, nudges,
// pause binding, multiball, drain, return to the attract state), the plunger
// and the multiball kicker.

#include <string>

#include "cameras/camera_rig.h"
#include "devices/Spring_Launcher.h"
#include "game/MultiBall.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"

using namespace pl;
using pl::test::RigOptions;

namespace {

// The pause-and-view panel with the view label, a plunger with a resting
// ball and the multiball kicker.
constexpr const char* kTableParts = R"(,
  {"name": "PauseAndView", "children": [
    {"name": "btn_Mobile_Pause"},
    {"name": "Text_Camera", "active": false, "components": [{"type": "Text", "text": "1"}]}]},
  {"name": "Plunger", "tag": "Plunger", "components": [{"type": "Spring_Launcher", "Auto_Mode": true}]},
  {"name": "LaneBall", "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "SphereCollider"}]},
  {"name": "Kick_Spawn"},
  {"name": "Kicker", "tag": "Hole_Multi", "components": [{"type": "BoxCollider"}, {"type": "MultiBall", "Spawn": "Kick_Spawn"}]})";

// Each test opens the table anew through openTable, sends its request through the manager, the
// plunger, the kicker or a key, then reads the result from the selector, the pivot and the
// animator.
class CameraMessagesTest : public pl::test::CameraFixture {
 protected:
  // The options come by value and are appended to, so a caller's own fields survive. Both strings
  // begin with a comma because rigJson splices them in right after an existing entry. open() also
  // runs one frame before the test goes on.
  void openTable(RigOptions o = {}) {
    o.objects += kTableParts;
    o.managerFields += R"(, "obj_Launcher_MultiBall": "Kicker")";
    open(o);
  }
  std::string label() { return comp<ui::Text>("Text_Camera").getText(); }
  // The extra 0.05 s carries the wait clear of the boundary, so a following press is not refused
  // by frame rounding.
  void coolDown() { stepSeconds(Camera_Movement::kCoolDown + 0.05); }
  Spring_Launcher& plunger() { return comp<Spring_Launcher>("Plunger"); }
  physics::RigidBody& laneBall() { return comp<physics::RigidBody>("LaneBall"); }
};

TEST_F(CameraMessagesTest, SelectedCamFromTheViewBindingCyclesTheFourViewsWithACoolDown) {
  openTable();
  // The scene lists the label as an inactive sibling of the button, so this check and the next
  // pass only if loading the table re-parented it and switched it on.
  EXPECT_EQ(object("Text_Camera").parent(), &object("btn_Mobile_Pause")) << "the label moves onto the pause button";
  EXPECT_TRUE(object("Text_Camera").activeSelf());
  press("c");
  EXPECT_EQ(selector().CamView, 2);
  EXPECT_EQ(pivot().LastCam, 2);
  EXPECT_TRUE(pivot().PlayerChangeTheCamera);
  EXPECT_EQ(label(), "2");
  press("c");
  EXPECT_EQ(selector().CamView, 2) << "a second press within the cool-down changes nothing";
  // Each round waits before it presses, because the first one still falls within the cool-down of
  // the opening press. From view 2 the cycle goes 3, 4, wraps to 1 and reaches 2 again.
  for (int expect : {3, 4, 1, 2}) {
    coolDown();
    press("c");
    EXPECT_EQ(selector().CamView, expect);
    EXPECT_EQ(pivot().LastCam, expect);
  }
  // The view binding works while the table is paused.
  coolDown();
  // The cool-down is waited out before the pause, so the press that follows tests the pause alone.
  // It moves on from view 2, where the loop ended.
  manager().Pause_Game();
  press("c");
  EXPECT_EQ(selector().CamView, 3);
}

TEST_F(CameraMessagesTest, SelectedCamSkipsAViewTheTableDoesNotHave) {
  RigOptions o;
  // This writes a null target for view 3 into the pivot's settings. The presses from view 1 must
  // then give 2, 4, 1, 2.
  o.view3 = false;
  openTable(o);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    press("c");
    seen.push_back(selector().CamView);
    coolDown();
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 4, 1, 2}));
}

// One nudge: the key, the value it puts into the animator's b_Shake, the state that value leads
// to, and the component of the camera's local position that must move (0 is x, 1 is y).
struct ShakeCase {
  const char* key;
  int code;
  const char* state;
  int axis;
};

TEST_F(CameraMessagesTest, ShakeCamFromEachNudgePlaysOneShake) {
  for (const ShakeCase& c : {ShakeCase{"t", 1, "Base.Shake_Right", 0}, ShakeCase{"r", 2, "Base.Shake_Left", 0},
                             ShakeCase{"f", 3, "Base.Shake_Up", 1}}) {
    SCOPED_TRACE(c.key);
    // Reloading for each key keeps tilt and shake state from one nudge out of the next.
    openTable();
    manager().F_InsertCoin_GameStart();
    press(c.key);
    EXPECT_EQ(manager().b_Tilt, 1);
    EXPECT_EQ(animator().getInteger("b_Shake"), c.code);
    // The press has already run one frame and b_Shake still holds its code. This second frame
    // takes the animator into the shake state and resets the integer, so the order of checks and
    // frames matters.
    frames(1);
    EXPECT_TRUE(animator().isInState(c.state));
    EXPECT_EQ(animator().getInteger("b_Shake"), 0) << "each request plays one shake";
    frames(1);
    EXPECT_NE(local("Main Camera")[c.axis], 0.0f) << "the camera jolts";
    stepSeconds(0.4);
    EXPECT_TRUE(animator().isInState("Base.Idle_View_1"));
    EXPECT_EQ(local("Main Camera"), Vec3(0, 0, 0));
  }
}

TEST_F(CameraMessagesTest, StartAndStopPauseModeFromThePauseBinding) {
  openTable();
  press("e");
  ASSERT_TRUE(manager().b_Pause);
  EXPECT_EQ(animator().getSpeed(), 0.0f);
  EXPECT_TRUE(pivot().b_PauseMode);
  press("e");
  EXPECT_FALSE(manager().b_Pause);
  EXPECT_EQ(animator().getSpeed(), 1.0f);
  EXPECT_FALSE(pivot().b_PauseMode);
}

TEST_F(CameraMessagesTest, CameraMultiBallStartFromAMissionMultiball) {
  openTable();
  manager().F_Mission_MultiBall(-1, 3);
  EXPECT_EQ(selector().CamView, 6);
  EXPECT_TRUE(selector().CameraMultiBall);
  EXPECT_EQ(selector().LastView, 1);
  EXPECT_EQ(pivot().LastCam, 6);
  EXPECT_EQ(label(), "");
  // Without this wait the refused press would prove nothing, since the cool-down alone could have
  // blocked it.
  coolDown();
  press("c");
  EXPECT_EQ(selector().CamView, 6) << "no view changes during a multiball";

  // The fixed views stay during a multiball.
  openTable();
  // Two presses lead from view 1 to view 3. The wait after the second one keeps the cool-down out
  // of the multiball start.
  press("c");
  coolDown();
  press("c");
  coolDown();
  ASSERT_EQ(selector().CamView, 3);
  manager().F_Mission_MultiBall(-1, 3);
  EXPECT_EQ(selector().CamView, 3);
  EXPECT_EQ(pivot().LastCam, 3);
  EXPECT_TRUE(selector().CameraMultiBall);
}

TEST_F(CameraMessagesTest, CameraMultiBallStopWhenTheTableIsBackToOneBall) {
  openTable();
  manager().F_Mission_MultiBall(-1, 3);
  // The return to view 1 is checked right after gamePlay, which works only once the cool-down has
  // run out; the next test covers the other case.
  coolDown();
  manager().Mission_Multi_Ball_Ended = true;
  manager().Number_Of_Ball_On_Board = 2;
  manager().gamePlay(nullptr);
  EXPECT_FALSE(selector().CameraMultiBall);
  EXPECT_EQ(selector().CamView, 1);
  EXPECT_EQ(pivot().LastCam, 1);
  EXPECT_EQ(animator().getInteger("b_Idle_View"), 1);
  EXPECT_EQ(label(), "1");
}

TEST_F(CameraMessagesTest, AMultiballEndingDuringTheCoolDownReturnsWhenTheCoolDownEnds) {
  openTable();
  manager().F_Mission_MultiBall(-1, 3);
  // Six frames are shorter than the cool-down, so the multiball ends inside it. The flag then
  // drops at once while the view stays at 6 until the wait is over.
  frames(6);
  manager().Mission_Multi_Ball_Ended = true;
  manager().Number_Of_Ball_On_Board = 2;
  manager().gamePlay(nullptr);
  EXPECT_EQ(selector().CamView, 6) << "the return waits for the cool-down";
  EXPECT_FALSE(selector().CameraMultiBall);
  stepSeconds(Camera_Movement::kCoolDown);
  EXPECT_EQ(selector().CamView, 1);
  EXPECT_EQ(pivot().LastCam, 1);
  EXPECT_EQ(label(), "1");
  std::vector<int> seen;
  // Five presses make more than a full round from view 1, which would expose a stray view 5 or 6
  // in the cycle.
  for (int i = 0; i < 5; ++i) {
    coolDown();
    press("c");
    seen.push_back(selector().CamView);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1, 2})) << "the cycle stays within the table's views";
  // A view left outside the cycle continues from the view before the multiball.
  coolDown();
  // View 6 is set by hand with no multiball running. The press must count on from LastView, so 2
  // leads to 3.
  selector().CamView = 6;
  selector().LastView = 2;
  press("c");
  EXPECT_EQ(selector().CamView, 3);
}

TEST_F(CameraMessagesTest, PlayIdleFromTheReturnToTheAttractStateAndFromALaunch) {
  openTable();
  // Puts the pivot into the plunger view directly, so that there is something for the idle request
  // to end.
  pivot().Plunger(5);
  manager().InitGame_GoToMainMenu();
  EXPECT_TRUE(pivot().Plunger_Activate) << "the idle view follows at the end of the frame";
  frames(1);
  EXPECT_FALSE(pivot().Plunger_Activate);
  EXPECT_EQ(pivot().LastCam, selector().CamView);

  openTable();
  plunger().BallOnPlunger(&laneBall());
  ASSERT_TRUE(pivot().Plunger_Activate);
  // The frame lets the animator take up the plunger pose before the launch. Unlike the return to
  // the attract state, the launch clears the plunger view within the call itself, so the checks
  // below need no further frame.
  frames(1);
  plunger().Ball_AddForceExplosion();
  EXPECT_FALSE(pivot().Plunger_Activate);
  EXPECT_FALSE(animator().getBool("b_Plunger"));
  EXPECT_EQ(pivot().LastCam, 1);
  // The launched ball still touches the plunger for a step: the camera's exit
  // pose keeps that from asking for the plunger view again.
  frames(1);
  EXPECT_TRUE(animator().isInState("Base.Plunger_Exit"));
  plunger().BallOnPlunger(&laneBall());
  EXPECT_FALSE(pivot().Plunger_Activate);
  // Half a second outlasts the exit pose, after which a resting ball may ask for the plunger view
  // again.
  stepSeconds(0.5);
  plunger().BallOnPlunger(&laneBall());
  EXPECT_TRUE(pivot().Plunger_Activate) << "the next ball on the plunger gets the plunger view";
}

TEST_F(CameraMessagesTest, PlayPlungerFromABallRestingOnThePlunger) {
  openTable();
  plunger().BallOnPlunger(&laneBall());
  EXPECT_TRUE(pivot().Plunger_Activate);
  EXPECT_EQ(pivot().LastCam, 5);
  EXPECT_TRUE(animator().getBool("b_Plunger"));
  frames(1);
  EXPECT_TRUE(animator().isInState("Base.Plunger"));
  // No frame runs between this reading and the comparison, so a changed value could only come from
  // the repeated call.
  const float t = pivot().t;
  plunger().BallOnPlunger(&laneBall());  // the detector repeats it every step
  EXPECT_EQ(pivot().t, t) << "the glide is not restarted";
  press("c");
  EXPECT_EQ(selector().CamView, 2) << "the view still advances";
  EXPECT_EQ(pivot().LastCam, 5) << "but the plunger view holds the camera";
  EXPECT_EQ(label(), "2");

  // During a shake the request does nothing.
  openTable();
  // Code 1 selects the right shake, and the frame after it is needed for the animator to enter
  // that state before the ball asks for the plunger view.
  selector().Shake_Cam(1);
  frames(1);
  ASSERT_TRUE(animator().isInState("Base.Shake_Right"));
  plunger().BallOnPlunger(&laneBall());
  EXPECT_FALSE(pivot().Plunger_Activate);
}

TEST_F(CameraMessagesTest, ChangeSmoothTimeWhenBallIsLostFromTheDrain) {
  openTable();
  manager().F_InsertCoin_GameStart();
  ASSERT_EQ(pivot().smoothTime, 100.0f);
  // The lane ball has no tag, so the search by tag cannot return it in place of the ball in play.
  manager().gamePlay(scene().findWithTag("Ball"));
  EXPECT_EQ(pivot().smoothTime, 10.0f);
}

TEST_F(CameraMessagesTest, ChangeSmoothTimeInitFromTheKickersShot) {
  openTable();
  // Lowering the value by hand makes the reset visible. The shot restores 100 in the starting view
  // but 0 in view 4, so the result depends on the current view.
  pivot().smoothTime = 10;
  comp<MultiBall>("Kicker").Ball_AddForceExplosion();
  EXPECT_EQ(pivot().smoothTime, 100.0f);
  pivot().Player_Change_Camera(4);
  pivot().smoothTime = 10;
  comp<MultiBall>("Kicker").Ball_AddForceExplosion();
  EXPECT_EQ(pivot().smoothTime, 0.0f);
}

TEST_F(CameraMessagesTest, TwoDModeIgnoresTheSelectorsViewRequests) {
  RigOptions o;
  o.twoD = true;
  openTable(o);
  press("c");
  // These two requests go straight to the selector, which must leave its view and its multiball
  // flag untouched in 2D mode.
  selector().Camera_MultiBall_Start();
  selector().PlayIdle();
  plunger().BallOnPlunger(&laneBall());
  EXPECT_EQ(selector().CamView, 1);
  EXPECT_FALSE(selector().CameraMultiBall);
  EXPECT_TRUE(pivot().Plunger_Activate) << "the plunger request reaches the pivot";
  EXPECT_EQ(pivot().LastCam, 1) << "which ignores it";
}

}  // namespace
