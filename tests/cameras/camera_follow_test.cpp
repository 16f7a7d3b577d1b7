// The camera pivot: views and their settings, the glide between views, the
// ball follow, the plunger hold, focus zones, orientation changes, pause and
// the 2D mode, on a small rig whose parent is moved away from the origin so
// that local and world coordinates differ.

#include <cmath>
#include <limits>

#include "cameras/Ball_LookAtCamera.h"
#include "cameras/ConnectCameraToUI.h"
#include "cameras/FocusCamEnterExit.h"
#include "cameras/camera_rig.h"
#include "devices/Flippers.h"
#include "platform/engine/scene_checks.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/canvas.h"

using namespace pl;
using pl::test::RigOptions;
using pl::test::withObjects;

namespace {

// Starts with a comma because it is appended to a list of scene objects. The rig's parent is moved
// 10 along z, so world z 11 is z 1 in the rig's own coordinates.
constexpr const char* kBallAt = R"(,{"name": "Ball", "tag": "Ball", "position": [0.3, 2, 11]})";

void expectNear(Vec3 a, Vec3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Opens the test rig and lets the opening glide finish, so a test that calls openSettled starts
// from a parked camera and later movement comes from its own actions.
class CameraFollowTest : public pl::test::CameraFixture {
 protected:
  void openSettled(const RigOptions& o = {}) {
    open(o);
    untilGlideEnds();
    ASSERT_FALSE(pivot().b_ChangeCamera_Position);
  }
  void moveBall(Vec3 world) { object("Ball").transform().setPosition(world); }
  Vec3 rigLocal(std::string_view name) { return local(name); }
};

// The settings expected after a view is chosen. lastCam is the base view remembered afterwards,
// and view 9 stands for focus zone 0, which is entered through FocusCam instead of newTarget.
struct ViewCase {
  int view;
  float style, offsetY, offsetZ, smoothTime, limit;  // limit -1: unchanged
  int lastCam;
  const char* target;
};

TEST_F(CameraFollowTest, EachViewTakesItsSettings) {
  const ViewCase cases[] = {
      {1, 0, 1, -3, 100, 0.5f, 1, "T1"},     {2, 1, 1, -2, 50, 0.25f, 2, "T2"},
      {3, 4, 0.5f, -1, 0, -1, 3, "T3"},      {4, 4, 0.25f, -0.5f, 0, -1, 4, "T4"},
      {5, 5, 0.2f, -0.4f, 0, -1, 5, "TP"},   {6, 4, 0.25f, -0.5f, 0, -1, 6, "T4"},
      {9, 9, 0.5f, -1, 0, -1, 2, "TF"},
  };
  open();
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "view " << c.view);
    CameraSmoothFollow& p = pivot();
    // LastCam, limit and smoothTime get values that show whether the view wrote them: limit stays
    // 7 where the table has -1, and a focus view leaves LastCam at 2. The plunger hold is cleared
    // because it would refuse the next view, such as 6 after 5.
    p.LastCam = 2;
    p.limit = 7;
    p.smoothTime = 33;
    p.Plunger_Activate = false;
    if (c.view == 9) p.FocusCam(0);
    else p.newTarget(c.view);
    EXPECT_EQ(p.Cam_Style, c.style);
    EXPECT_EQ(p.offsetY, c.offsetY);
    EXPECT_EQ(p.offsetZ, c.offsetZ);
    EXPECT_EQ(p.smoothTime, c.smoothTime);
    EXPECT_EQ(p.limit, c.limit < 0 ? 7.0f : c.limit);
    EXPECT_EQ(p.LastCam, c.lastCam);
    EXPECT_EQ(p.target.get(), &object(c.target));
    EXPECT_EQ(p.tmp_Target.get(), &object(c.target));
    EXPECT_TRUE(p.b_ChangeCamera_Position);
    EXPECT_EQ(p.t, 0.0f);
    if (c.view == 9) {
      EXPECT_EQ(p.ChangeCamSpeed, 5.0f) << "a focus view brings its own change speed";
    }
  }
  // View 8 only hands the camera to an animation; other numbers do nothing.
  pivot().newTarget(8);
  EXPECT_EQ(pivot().Cam_Style, 8.0f);
  pivot().newTarget(7);
  pivot().newTarget(0);
  EXPECT_EQ(pivot().Cam_Style, 8.0f);
}

// Repeats the glide's arithmetic beside the pivot. Each frame blends from the current pose, not
// the starting one, by a fraction t that keeps growing, so the motion starts gently and lands on
// the goal when t reaches 1.
TEST_F(CameraFollowTest, GlideEasesInFromTheCurrentPoseAndEndsExactlyOnTheView) {
  openSettled();
  // View 3 adds its offsets 0.5 and -1 to its target at y 3, z 0; x is the fixed base value.
  const Vec3 goal{CameraSmoothFollow::kBaseViewX, 3 + 0.5f, 0 - 1};
  pivot().ChangeCamSpeed = 1;
  pivot().Player_Change_Camera(3);
  float t = 0, changeSpeed = 1;
  bool sped = false;
  int n = 0;
  // The frame limit keeps a glide that never finishes from hanging the test; the check after the
  // loop then fails.
  while (pivot().b_ChangeCamera_Position && n < 500) {
    const Vec3 before = pivotLocal();
    frames(1);
    ++n;
    t += kFrame / changeSpeed;
    const Vec3 expect = lerp(before, goal, t);
    ASSERT_NEAR(pivotLocal().y, expect.y, 1e-5f) << "frame " << n;
    ASSERT_NEAR(pivotLocal().z, expect.z, 1e-5f) << "frame " << n;
    // Near means equal after rounding to tenths: y 3.46 rounds to 35 tenths like the goal 3.5,
    // while 3.44 rounds to 34. The slower rate counts from the next frame, because this frame's t
    // was added before the check.
    if (!sped && std::nearbyint(pivotLocal().y * 10.0) == std::nearbyint(goal.y * 10.0) &&
        std::nearbyint(pivotLocal().z * 10.0) == std::nearbyint(goal.z * 10.0)) {
      sped = true;
      changeSpeed = 2;
      EXPECT_EQ(pivot().ChangeCamSpeed, 2.0f) << "within a tenth of the goal the change slows to 2 s per unit";
    }
  }
  EXPECT_TRUE(sped);
  EXPECT_FALSE(pivot().b_ChangeCamera_Position);
  EXPECT_FALSE(pivot().PlayerChangeTheCamera);
  expectNear(pivotLocal(), goal, 1e-6f);
  EXPECT_LT(angleBetween(object("Pivot_Cam").transform().rotation(), object("T3").transform().rotation()), 0.01f);
  // Steady on a fixed view: the pivot stays put.
  const Vec3 parked = pivotLocal();
  frames(30);
  EXPECT_EQ(pivotLocal(), parked);
}

TEST_F(CameraFollowTest, AChangeSpeedOfZeroOrLessArrivesAtOnce) {
  // NaN needs its own case because every ordered comparison with it is false, so a plain test for
  // zero or less would let it through to the division and spoil t.
  for (float speed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(testing::Message() << "ChangeCamSpeed " << speed);
    openSettled();
    pivot().ChangeCamSpeed = speed;
    pivot().Player_Change_Camera(4);
    frames(1);
    // View 4's offset of 0.25 on a target at y 4 gives 4.25, reached in a single frame.
    EXPECT_EQ(pivotLocal(), Vec3(CameraSmoothFollow::kBaseViewX, 4.25f, 0.5f));
    EXPECT_FALSE(pivot().b_ChangeCamera_Position);
    EXPECT_FALSE(std::isnan(pivot().t));
  }
}

// While the plunger holds the camera, LastCam must stay 5 for each ordinary view and focus zones
// are ignored. ExitPlunger releases the hold and selects the view it is given: view 2, whose style
// is 1.
TEST_F(CameraFollowTest, ThePlungerHoldRefusesEveryViewButThePlungerAndTheScriptedOne) {
  open();
  pivot().Plunger(5);
  ASSERT_EQ(pivot().LastCam, 5);
  for (int v : {1, 2, 3, 4, 6}) {
    pivot().newTarget(v);
    EXPECT_EQ(pivot().LastCam, 5) << "view " << v;
  }
  pivot().FocusCam(0);
  EXPECT_EQ(pivot().Cam_Style, 5.0f) << "focus zones have no effect while the plunger holds the camera";
  pivot().newTarget(8);
  EXPECT_EQ(pivot().Cam_Style, 8.0f);
  pivot().ExitPlunger(2);
  EXPECT_FALSE(pivot().Plunger_Activate);
  EXPECT_EQ(pivot().LastCam, 2);
  EXPECT_EQ(pivot().Cam_Style, 1.0f);
}

TEST_F(CameraFollowTest, ViewOneFollowsTheBallBySlerpOfTheStepTimesTheFollowRate) {
  openSettled(withObjects(kBallAt));
  frames(2);  // the pivot finds the ball, then the tracker and the vertical target follow it
  EXPECT_EQ(local("Tracker"), Vec3(0.3f, 2, 1));
  // The vertical target stands at a quarter of the ball's height: 0.5 * 2 * 0.5 = 0.5, and 0.75
  // once the ball is raised to 3.
  EXPECT_FLOAT_EQ(local("T1V").y, 0.5f * 2 * 0.5f);
  EXPECT_EQ(pivot().tmp_Target.get(), &object("T1V"));
  for (int i = 0; i < 3; ++i) {
    const Vec3 before = pivotLocal();
    // The goal is the vertical target plus view 1's offsets, 1 up and 3 back, with x kept. The
    // ball is at rest, so the target read before the frame is still right after it.
    const Vec3 goal{before.x, local("T1V").y + 1, local("T1V").z - 3};
    frames(1);
    // A step of 0.002 times the follow rate of 100 covers a fifth of the remaining way each frame.
    const Vec3 expect = slerp(before, goal, 0.002f * 100);
    EXPECT_NEAR(pivotLocal().y, expect.y, 1e-5f);
    EXPECT_NEAR(pivotLocal().z, expect.z, 1e-5f);
  }
  // The vertical target rides with the ball's height.
  moveBall({0.3f, 3, 11});
  frames(1);
  EXPECT_FLOAT_EQ(local("T1V").y, 0.5f * 3 * 0.5f);
}

// newTarget does not mark the change as the player's, so with a ball on the table a following view
// may drop its glide after one frame. Views 3 and 4 use style 4, which finishes the glide and then
// ignores the ball.
TEST_F(CameraFollowTest, TheBallCutsAFollowingViewsGlideShortButNeverAFixedOne) {
  openSettled(withObjects(kBallAt));
  frames(2);
  pivot().newTarget(2);  // not the player's request
  frames(1);
  EXPECT_FALSE(pivot().b_ChangeCamera_Position) << "past the limit steady following takes over";
  pivot().newTarget(3);
  frames(10);
  EXPECT_TRUE(pivot().b_ChangeCamera_Position) << "style 4 glides on";
  untilGlideEnds();
  const Vec3 parked = pivotLocal();
  moveBall({-1, 4, 12});
  frames(20);
  EXPECT_EQ(pivotLocal(), parked) << "a fixed view does not follow the ball";
}

// The band works one way only: a fall of 0.05 keeps Up, while a rise of just 0.01, from 10.85 to
// 10.86, sets it again.
TEST_F(CameraFollowTest, TheBallsDirectionHasADeadBandOfATenthDownwards) {
  openSettled(withObjects(kBallAt));
  frames(2);
  EXPECT_TRUE(pivot().Up);
  moveBall({0.3f, 2, 10.95f});
  frames(1);
  EXPECT_TRUE(pivot().Up) << "less than 0.1 down keeps the direction";
  moveBall({0.3f, 2, 10.85f});
  frames(1);
  EXPECT_FALSE(pivot().Up);
  moveBall({0.3f, 2, 10.86f});
  frames(1);
  EXPECT_TRUE(pivot().Up);
}

// The rig has two zones: 0 is usable and 1 has no target. Entering a zone leaves LastCam alone,
// which is how -1 can return to view 1.
TEST_F(CameraFollowTest, FocusZonesEnterAndLeaveAndBadZonesAreSkipped) {
  openSettled();
  pivot().FocusCam(0);
  EXPECT_EQ(pivot().Cam_Style, 9.0f);
  EXPECT_EQ(pivot().LastCam, 1) << "a focus view leaves the base view alone";
  untilGlideEnds();
  expectNear(pivotLocal(), {1, 1.5f, 0}, 1e-5f);  // a focus view takes its target's x too
  pivot().FocusCam(-1);
  EXPECT_EQ(pivot().Cam_Style, 0.0f);
  EXPECT_TRUE(pivot().PlayerChangeTheCamera);

  pl::test::LogCapture log;
  // 2 is the first index past the end, and -2 shows that only -1 means leave, not just any
  // negative number. Each must leave the current view as it was.
  for (int bad : {2, 7, -2}) {
    pivot().FocusCam(bad);
    EXPECT_EQ(pivot().Cam_Style, 0.0f) << "zone " << bad;
  }
  EXPECT_TRUE(log.contains("focus zone 7 does not exist"));
  EXPECT_TRUE(log.contains("focus zone -2 does not exist"));
  pivot().FocusCam(1);
  EXPECT_TRUE(log.contains("focus zone 1 has no Target_Fixed"));
  EXPECT_EQ(pivot().Cam_Style, 0.0f);

  pivot().newTarget(6);
  pivot().FocusCam(0);
  // View 6 uses style 4, so staying at 4 rather than changing to 9 shows that the focus request
  // was refused.
  EXPECT_EQ(pivot().Cam_Style, 4.0f) << "no focus during the multiball view";
}

// A view without a target is refused and the current one kept. Asking twice must log once, so
// repeated requests do not flood the log; each comparison below adds 0 or 1 to the count.
TEST_F(CameraFollowTest, AViewWithoutATargetIsSkippedWithOneLogLine) {
  RigOptions o;
  o.view3 = false;
  open(o);
  pl::test::LogCapture log;
  pivot().newTarget(3);
  pivot().newTarget(3);
  EXPECT_EQ(pivot().LastCam, 1);
  int lines = 0;
  for (const auto& l : log.lines()) lines += l.find("view 3 has no target") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(pivot().viewIsSet(3));
  EXPECT_TRUE(pivot().viewIsSet(4));
}

// A turn in either direction clears the touches and reapplies the view. Portrait adds (2, -1) to
// the offsets of view 1, so y goes from 2 to 4 and z from -5 to -6; landscape takes it back.
TEST_F(CameraFollowTest, TurningTheScreenReappliesTheViewAndClearsFlipperTouches) {
  openSettled(withObjects(R"(,{"name": "Flip", "tag": "Flipper", "components": [{"type": "Flippers"}]})"));
  auto& flipper = comp<Flippers>("Flip");
  flipper.b_touch = true;
  screen(540, 960);
  frames(1);
  EXPECT_FALSE(flipper.b_touch);
  EXPECT_TRUE(pivot().b_PortraitMode);
  EXPECT_EQ(pivot().tmp_offsetPortraitMode, Vec2(2, -1));
  untilGlideEnds();
  expectNear(pivotLocal(), {CameraSmoothFollow::kBaseViewX, 1 + 1 + 2, -2 - 3 - 1}, 1e-5f);
  flipper.b_touch = true;
  frames(5);
  EXPECT_TRUE(flipper.b_touch) << "only a turn clears the touches";
  screen(1280, 720);
  frames(1);
  EXPECT_FALSE(flipper.b_touch);
  EXPECT_FALSE(pivot().b_PortraitMode);
  EXPECT_EQ(pivot().tmp_offsetPortraitMode, Vec2(0, 0));
  untilGlideEnds();
  expectNear(pivotLocal(), {CameraSmoothFollow::kBaseViewX, 2, -5}, 1e-5f);
}

// Pauses in the middle of a glide and then moves the ball, so both the pivot and the tracker have
// somewhere to go. They must hold for 30 frames and move again on the first frame after the pause.
TEST_F(CameraFollowTest, PausedTheTrackerAndThePivotStandStillButTurnsStillApply) {
  openSettled(withObjects(kBallAt));
  frames(2);
  pivot().Player_Change_Camera(4);
  frames(3);
  const Vec3 pivotAt = pivotLocal(), trackerAt = local("Tracker");
  pivot().StartPauseMode();
  moveBall({1, 3, 13});
  frames(30);
  EXPECT_EQ(pivotLocal(), pivotAt);
  EXPECT_EQ(local("Tracker"), trackerAt);
  screen(540, 960);
  frames(1);
  EXPECT_TRUE(pivot().b_PortraitMode);
  pivot().StopPauseMode();
  frames(1);
  EXPECT_NE(local("Tracker"), trackerAt);
  EXPECT_NE(pivotLocal(), pivotAt);
}

TEST_F(CameraFollowTest, TwoDModeFollowsTheTrackerAlongOneAxisOnly) {
  RigOptions o = withObjects(R"(,{"name": "Ball", "tag": "Ball", "position": [0.3, 2, 60]})");
  o.twoD = true;
  o.pivotFields = R"(, "MainCamera2D": "Main Camera")";
  open(o);
  EXPECT_TRUE(selector().CamStyle2D);
  const float style = pivot().Cam_Style;
  pivot().newTarget(3);
  EXPECT_EQ(pivot().Cam_Style, style) << "views do nothing in 2D mode";
  frames(2);
  // The ball's world z of 60 is 50 in the rig, beyond the tracker's range, so the tracker stops at
  // 42.
  EXPECT_EQ(local("Tracker").z, 42.0f) << "the tracker stays within its range";
  const Vec3 before = object("Pivot_Cam").transform().position();
  frames(1);
  // Only z differs from the current position, so the follow runs along that axis. The blend is
  // 0.002 * 50 = 0.1 per frame, worked out here in world coordinates.
  const Vec3 goal{before.x, before.y, object("Tracker").transform().position().z - 0.08f};
  const Vec3 expect = slerp(before, goal, 0.002f * 50);
  EXPECT_NEAR(object("Pivot_Cam").transform().position().z, expect.z, 1e-4f);
  EXPECT_FLOAT_EQ(object("Pivot_Cam").transform().position().x, expect.x);
  screen(540, 960);
  frames(1);
  EXPECT_EQ(comp<render::Camera>("Main Camera").orthographicSize, 0.5f);
  screen(1280, 720);
  frames(1);
  EXPECT_EQ(comp<render::Camera>("Main Camera").orthographicSize, 0.3f);
}

TEST_F(CameraFollowTest, AFocusVolumeAsksForItsZoneWhenABallEntersIt) {
  openSettled(withObjects(R"(,
    {"name": "Zone_In", "position": [0, 0, 1], "components": [
      {"type": "BoxCollider", "size": [1, 1, 0.2], "isTrigger": true}, {"type": "FocusCamEnterExit", "FocusCam": 0}]},
    {"name": "Zone_Out", "position": [0, 0, 2], "components": [
      {"type": "BoxCollider", "size": [1, 1, 0.2], "isTrigger": true}, {"type": "FocusCamEnterExit", "FocusCam": -1}]},
    {"name": "Ball", "tag": "Ball", "components": [
      {"type": "RigidBody", "mass": 0.08, "useGravity": false}, {"type": "SphereCollider", "radius": 0.05}]})"));
  // With no gravity the ball runs along z at 2 units per second. It touches the first volume at
  // about 0.43 s and the second at about 0.93 s, so the checks at 0.6 s and 1.1 s each follow one
  // entry.
  comp<physics::RigidBody>("Ball").setVelocity({0, 0, 2});
  stepSeconds(0.6);
  EXPECT_EQ(pivot().Cam_Style, 9.0f);
  EXPECT_EQ(pivot().target.get(), &object("TF"));
  stepSeconds(0.5);
  EXPECT_EQ(pivot().Cam_Style, 0.0f) << "the exit volume returns to the base view";
}

TEST_F(CameraFollowTest, LookAtCameraAndTheInterfaceCamera) {
  openSettled(withObjects(R"(,
    {"name": "Sign", "position": [3, 0, 0], "components": [{"type": "Ball_LookAtCamera"}]},
    {"name": "Cam_UI", "components": [{"type": "Camera"}]},
    {"name": "Hud", "components": [{"type": "Canvas", "renderMode": "camera"}, {"type": "ConnectCameraToUI"}]})"));
  frames(1);
  // Only the direction matters, so the vector is not normalized. The sign's forward axis must
  // point at the camera.
  const Vec3 to = object("Main Camera").transform().position() - object("Sign").transform().position();
  EXPECT_LT(angleBetween(object("Sign").transform().forward(), to), 0.05f);
  EXPECT_EQ(comp<ui::Canvas>("Hud").worldCamera.get(), &object("Cam_UI"));
}

}  // namespace

namespace {

// Four volumes cover the cases: index 7 is out of range, 1 exists but has no target, 0 is usable
// and -1 is the exit. The first two must be reported and the last two must not.
TEST_F(CameraFollowTest, TheSceneCheckNamesUnsetViewsAndBadFocusVolumes) {
  RigOptions o = withObjects(R"(,
    {"name": "Zone_Far", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "FocusCamEnterExit", "FocusCam": 7}]},
    {"name": "Zone_Empty", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "FocusCamEnterExit", "FocusCam": 1}]},
    {"name": "Zone_Good", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "FocusCamEnterExit", "FocusCam": 0}]},
    {"name": "Zone_Exit", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "FocusCamEnterExit", "FocusCam": -1}]})");
  o.view3 = false;
  open(o);
  std::string all;
  // The issues are joined into one text so that the checks do not depend on their order, and a
  // failure prints the whole list.
  for (const auto& issue : engine::SceneChecks::global().run(scene())) all += issue.object + ": " + issue.message + "\n";
  EXPECT_NE(all.find("CameraSmoothFollow.cam3.Target_Fixed_Cam_3 is not set; view 3 is skipped"), std::string::npos) << all;
  EXPECT_NE(all.find("Zone_Far: FocusCamEnterExit.FocusCam is 7 but Pivot_Cam's focusCams has 2 zones"),
            std::string::npos) << all;
  EXPECT_NE(all.find("focusCams[1].Target_Fixed is not set but 'Zone_Empty'"), std::string::npos) << all;
  EXPECT_EQ(all.find("Zone_Good"), std::string::npos) << all;
  EXPECT_EQ(all.find("Zone_Exit"), std::string::npos) << all;
  EXPECT_EQ(all.find("cam1."), std::string::npos) << all;
}

}  // namespace

namespace {

// Orientation and view style decide together: landscape shows the LCD whatever the view, while
// portrait shows it on fixed view 3 and hides it on following views 1 and 2. Switching views in
// portrait must take effect within a frame, without another turn.
TEST_F(CameraFollowTest, TheLcdFollowsThePivotsViewInPortrait) {
  openSettled(withObjects(R"(,
    {"name": "LCD"},
    {"name": "Placer", "components": [{"type": "LCD_Screen", "lCD_Screen": "LCD", "cam": "Main Camera"}]})"));
  EXPECT_TRUE(object("LCD").activeSelf()) << "landscape shows the LCD";
  screen(540, 960);
  frames(1);
  EXPECT_FALSE(object("LCD").activeSelf()) << "portrait on a following view hides it";
  pivot().Player_Change_Camera(3);
  frames(1);
  EXPECT_TRUE(object("LCD").activeSelf()) << "portrait on a fixed view shows it at the top";
  pivot().Player_Change_Camera(2);
  frames(1);
  EXPECT_FALSE(object("LCD").activeSelf());
  screen(1280, 720);
  frames(1);
  EXPECT_TRUE(object("LCD").activeSelf());
}

}  // namespace

namespace {

TEST_F(CameraFollowTest, TuningModeRereadsTheOffsetsAndMovesFixedViewsAtOnce) {
  RigOptions o;
  o.pivotFields = R"(, "DebugCamView": true)";
  open(o);
  pivot().Player_Change_Camera(3);
  untilGlideEnds();
  // The edit comes after the view was chosen and its glide ended, so only a fresh read of the
  // settings can pick it up. One frame then puts the pivot at 3 + 2.5 = 5.5 with no glide.
  pivot().cam3.Cam3_PosY = 2.5f;  // a designer's live edit
  frames(1);
  EXPECT_EQ(pivot().offsetY, 2.5f);
  EXPECT_NEAR(pivotLocal().y, 3 + 2.5f, 1e-5f);
  pivot().newTarget(1);
  // Edited after newTarget, which would otherwise have copied the new value itself and hidden a
  // missing re-read.
  pivot().cam1.Cam1_PosZ = -4;
  frames(1);
  EXPECT_EQ(pivot().offsetZ, -4.0f) << "a following view's offsets are re-read too";
}

}  // namespace
