// Plunger: the rod is pulled while held and the launch gives the resting
// ball k·E² along the plunger's forward axis, E = ½·k·z².

#include <cmath>
#include <string>

#include "devices/Plunger_Ball_Detector.h"
#include "devices/Spring_Launcher.h"
#include "devices/device_fixture.h"
#include "game/Manager_Input_Setting.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera_component.h"

using namespace pl;
using pl::input::InputEvent;

namespace {

// A flat launch lane along +z. The ball rests on a small frictionless
// detector set flush into the lane in front of the rod, so the whole
// velocity change shows in the ball.
constexpr const char* kLane = R"({
  "objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Input_Setting"}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera"}, {"type": "MessageLog"}]},
    {"name": "Skillshot", "components": [{"type": "MessageLog"}]},
    {"name": "Lane", "position": [0, -0.05, 1.7], "components": [{"type": "BoxCollider", "size": [0.3, 0.1, 3.8], "friction": 0}]},
    {"name": "Detector", "position": [0, -0.05, 0], "components": [
      {"type": "BoxCollider", "size": [0.2, 0.1, 0.1], "friction": 0},
      {"type": "Plunger_Ball_Detector", "obj_Spring": "Plunger"}]},
    {"name": "Plunger", "tag": "Plunger", "position": [0, 0.05, 0], "components": [
      {"type": "AudioSource"},
      {"type": "Spring_Launcher", "Mobile_Collider_zl": "Mobile_Collider_zl"}]},
    {"name": "Mobile_Collider_zl", "position": [0.6, 0.5, 0], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]},
    {"name": "Ball", "tag": "Ball", "position": [0, 0.05, 0], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true},
      {"type": "SphereCollider", "radius": 0.05, "friction": 0}]}
  ]})";

class PlungerTest : public pl::test::DeviceFixture {
 protected:
  Spring_Launcher& plunger() { return comp<Spring_Launcher>("Plunger"); }
  physics::RigidBody& ball() { return comp<physics::RigidBody>("Ball"); }
  pl::test::MessageLog& camera() { return comp<pl::test::MessageLog>("Main Camera"); }
  pl::test::MessageLog& skillshot() { return comp<pl::test::MessageLog>("Skillshot"); }
  // Zero at rest and negative while pulled, down to -0.6 at a full pull.
  float rodZ() { return object("Plunger").transform().localPosition().z; }
  // Loads the lane, lets the ball settle and the activation delay run out.
  void loadArmed() {
    // A new load per call gives new message logs, so tests that call this in a loop can compare
    // counts with 0 or 1 on each pass. The helper has to return void because it uses ASSERT_TRUE.
    load(kLane);
    // The scene data does not link the launcher to the Skillshot object; this message does, and
    // the counts of Skillshot_Mission depend on it.
    object("Plunger").send("Connect_Plunger_To_Skillshot_Mission", &object("Skillshot"));
    // The delay ends a little over half a second after the load, as
    // ActivationDelayRunsOutWhileTheBallRests shows, so 0.7 s leaves some margin.
    stepSeconds(0.7);
    ASSERT_TRUE(plunger().Activate);
  }
};

TEST_F(PlungerTest, LaunchSpeedGrowsWithThePull) {
  float last = -1;
  // The rod moves 1 unit per second, so 20 frames pull it to about -0.333 and store 3.5 × 0.111 =
  // 0.389, just under the 0.4 threshold, while 30 frames reach -0.5 and store 0.875. The 36 frames
  // of the last case are exactly the full 0.6.
  for (int frames_held : {1, 10, 20, 30, 36}) {
    SCOPED_TRACE(testing::Message() << frames_held << " frames held");
    loadArmed();
    keyDown("return");
    frames(frames_held);
    const float z = rodZ();
    // Position and energy have to be read before the key goes up: the launch sets the energy back
    // to 0 and the rod returns to rest.
    const float e = plunger().tmp_Spring_Force;
    EXPECT_GE(z, -0.6f);
    EXPECT_FLOAT_EQ(e, 0.5f * 7 * z * z);
    EXPECT_TRUE(plunger().springIsPulled);
    keyUp("return");
    // The launch comes when the rod is back at rest, not on the release itself, so a few frames
    // must pass before the speed is read.
    frames(6);
    EXPECT_EQ(rodZ(), 0.0f);
    EXPECT_FALSE(plunger().springIsPulled);
    const float v = ball().velocity().z;
    // The relative part of the tolerance matters for hard launches: at 11.11 it allows about
    // 0.012, while for the one-frame pull, with a speed near zero, the fixed 0.001 is what counts.
    EXPECT_NEAR(v, 7 * e * e, 1e-3f + 1e-3f * v);
    EXPECT_GT(v, last);
    last = v;
    // Only a launch above Cam_Change_Min leaves the lane: idle view and skillshot.
    const bool leaves = e > 0.4f;
    EXPECT_EQ(skillshot().count("Skillshot_Mission"), leaves ? 1 : 0);
    EXPECT_EQ(camera().count("PlayIdle"), leaves ? 1 : 0);
    // Sent on every pull, unlike PlayIdle, which needs the ball to leave the lane.
    EXPECT_GT(camera().count("PlayPlunger"), 0);
  }
  EXPECT_NEAR(last, 11.113f, 1e-2f) << "a full pull of 0.6 stores 1.26 and gives 11.11";
}

TEST_F(PlungerTest, LaunchEnergyOfExactlyTheThresholdStaysInTheLane) {
  loadArmed();
  // Set by hand because no whole number of frames gives 0.4: 20 frames store 0.389 and 21 store
  // 0.429. The comparison is strict, so the exact threshold counts as staying.
  plunger().tmp_Spring_Force = 0.4f;
  plunger().Ball_AddForceExplosion();
  EXPECT_FALSE(plunger().Ball_ExitThePlunger);
  EXPECT_EQ(skillshot().count("Skillshot_Mission"), 0);
  EXPECT_FALSE(plunger().rb_Ball) << "a launch forgets the ball";
  EXPECT_EQ(plunger().tmp_Spring_Force, 0);
}

TEST_F(PlungerTest, TiltAndAutomaticModesFireTheSpringConstant) {
  loadArmed();
  plunger().Tilt_Mode();
  frames(2);
  // The speed is the spring constant 7 itself, with no key pressed and no rod pulled, instead of
  // the 7·E² of a normal launch.
  EXPECT_NEAR(ball().velocity().z, 7, 1e-3f);
  EXPECT_EQ(camera().count("PlayIdle"), 1);

  // Loaded again because the first launch has sent the ball up the lane, and the automatic mode
  // needs a resting ball too.
  loadArmed();
  plunger().Auto_Mode = true;
  stepSeconds(0.2);
  EXPECT_NEAR(ball().velocity().z, 0, 1e-3f) << "nothing fires without a press";
  keyDown("return");
  frames(2);
  EXPECT_NEAR(ball().velocity().z, 7, 1e-3f);
  EXPECT_FALSE(plunger().Activate);
  EXPECT_EQ(rodZ(), 0.0f) << "the automatic plunger never moves its rod";
}

TEST_F(PlungerTest, WithoutABallNothingRunsAndTheTouchAreaHides) {
  loadArmed();
  EXPECT_TRUE(object("Mobile_Collider_zl").activeSelf());
  keyDown("return");
  frames(10);
  const float z = rodZ();
  // Makes sure the rod really was pulled; if it had stayed at 0, the check below that it does not
  // move would prove nothing.
  ASSERT_LT(z, 0);
  // The ball leaves the detector while the rod is pulled: the rod stays put.
  ball().teleport({0, 0.05f, 1.5f});
  // The key is still down, so with a ball these frames would pull the rod a further 0.083. Losing
  // the ball also clears Activate, and the rod stays where it was.
  frames(5);
  EXPECT_FALSE(plunger().rb_Ball);
  EXPECT_FALSE(plunger().Activate);
  EXPECT_EQ(rodZ(), z);
  EXPECT_FALSE(object("Mobile_Collider_zl").activeSelf());
  EXPECT_FALSE(comp<Plunger_Ball_Detector>("Detector").ReturnCollision());
}

TEST_F(PlungerTest, ActivationDelayRunsOutWhileTheBallRests) {
  load(kLane);
  frames(1);
  EXPECT_TRUE(plunger().b_Timer);
  EXPECT_FALSE(plunger().Activate);
  stepSeconds(0.45);
  EXPECT_FALSE(plunger().Activate);
  // The checks at about 0.47 s and 0.57 s after the load bracket the end of the delay.
  stepSeconds(0.1);
  EXPECT_TRUE(plunger().Activate);
  plunger().F_Desactivate();
  // Coming back from a tilt does not skip the wait: the tilt flag is cleared and the timer is on
  // again.
  plunger().F_Activate_After_Tilt();
  EXPECT_FALSE(plunger().b_Tilt);
  EXPECT_TRUE(plunger().b_Timer);
}

TEST_F(PlungerTest, PullSoundStartsOncePerPullAndTheLaunchStopsIt) {
  std::string text = kLane;
  const std::string launcher = R"({"type": "Spring_Launcher", )";
  // Adds the sound field right after the component's type, for this test alone. The searched text
  // must match kLane to the letter, spaces included; if it is not found, replace throws
  // std::out_of_range.
  text.replace(text.find(launcher), launcher.size(), launcher + R"("Sfx_Pull": "sounds/plunger_pull.wav", )");
  load(text);
  stepSeconds(0.7);
  ASSERT_TRUE(plunger().Activate);
  auto& sound = comp<audio::AudioSource>("Plunger");
  // The 0.4 s pull sound ends during a full pull and is not started again.
  keyDown("return");
  frames(2);
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_TRUE(plunger().Play_Once);
  // 36 frames in all make 0.6 s, longer than the sound. Play_Once stays set for as long as the
  // pull lasts, which is what keeps the ended sound from starting again.
  frames(34);
  EXPECT_FALSE(sound.isPlaying());
  EXPECT_TRUE(plunger().Play_Once);
  keyUp("return");
  frames(6);
  EXPECT_FALSE(plunger().Play_Once);
  // A short pull: the launch cuts the sound off.
  ball().teleport({0, 0.05f, 0});
  // The ball still has its launch speed after the teleport and would fly off the detector again,
  // so it is stopped before the activation delay is waited out once more.
  ball().setVelocity({});
  stepSeconds(0.7);
  keyDown("return");
  // The pull and the 6 frames after the release add up to 16 frames or 0.27 s, less than the 0.4 s
  // of the sound, so if it is silent by then, the launch stopped it.
  frames(10);
  ASSERT_TRUE(sound.isPlaying());
  keyUp("return");
  frames(6);
  EXPECT_FALSE(plunger().springIsPulled);
  EXPECT_FALSE(sound.isPlaying());
  EXPECT_FALSE(plunger().Play_Once);
}

// Pressed again before the rod is back at rest: the pull goes on from where
// the rod is, and the final release launches with the energy it then holds.
TEST_F(PlungerTest, PressedAgainBeforeTheRodIsBackTheReleaseStillLaunches) {
  for (int gap : {1, 2}) {
    SCOPED_TRACE(testing::Message() << gap << " frames released");
    loadArmed();
    keyDown("return");
    frames(30);
    keyUp("return");
    frames(gap);
    const float between = rodZ();
    ASSERT_LT(between, 0) << "the rod is not back yet";
    EXPECT_TRUE(plunger().springIsPulled);
    // A launch forgets the ball, so a ball still held here means that none has happened during the
    // gap.
    EXPECT_FALSE(plunger().rb_Ball.get() == nullptr) << "no launch yet";
    keyDown("return");
    frames(12);
    const float z = rodZ();
    // This holds only if the second pull stays short of the -0.6 limit, so the rod must have come
    // back to -0.4 or nearer rest in the gap. Twelve frames then take it exactly 0.2 further.
    EXPECT_NEAR(z, between - 12.0f / 60.0f, 1e-4f) << "the rod was pulled from where it stood";
    // The energy follows from where the rod is now, not from the sum of both pulls, and has to be
    // read before the release.
    const float e = plunger().tmp_Spring_Force;
    keyUp("return");
    frames(6);
    EXPECT_EQ(rodZ(), 0.0f);
    EXPECT_FALSE(plunger().springIsPulled);
    EXPECT_NEAR(ball().velocity().z, 7 * e * e, 1e-3f);
  }
}

TEST_F(PlungerTest, ARodThatDoesNotRestAtZeroIsReported) {
  pl::test::LogCapture log;
  std::string text = kLane;
  const std::string rod = R"("tag": "Plunger", "position": [0, 0.05, 0])";
  // Only z is changed, to 0.2: a launch brings the rod back to local z = 0, so a scene that rests
  // it elsewhere does not fit.
  text.replace(text.find(rod), rod.size(), R"("tag": "Plunger", "position": [0, 0.05, 0.2])");
  load(text);
  frames(1);
  EXPECT_TRUE(log.contains("Spring_Launcher on 'Plunger'"));
}

TEST_F(PlungerTest, TouchOnTheTouchAreaHoldsAndAnyEndedTouchReleases) {
  using T = InputEvent::Type;
  // The second finger lands on the table (a flipper zone) or on an interface
  // button; lifting it releases the plunger either way.
  std::string withButton = kLane;
  // The last bracket in kLane closes the objects array, so the canvas becomes its last element;
  // the text therefore starts with a comma.
  withButton.insert(withButton.rfind(']'), R"(,
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Pause", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 300]},
        {"type": "Image"}, {"type": "Button"}]}]})");
  for (bool onButton : {false, true}) {
    SCOPED_TRACE(onButton ? "finger lifted from an interface button" : "finger lifted from a flipper zone");
    load(onButton ? withButton : std::string(kLane));
    object("Plunger").send("Connect_Plunger_To_Skillshot_Mission", &object("Skillshot"));
    stepSeconds(0.7);
    ASSERT_TRUE(plunger().Activate);
    render::Camera* cam = render::Camera::main(scene());
    ASSERT_NE(cam, nullptr);
    // Puts the touch area 3 units along the camera ray through the pixel that finger 1 presses, so
    // the touch hits it without working out the view by hand.
    object("Mobile_Collider_zl").transform().setPosition(cam->screenPointToRay({1100, 150}).pointAt(3));
    frames(1);
    touch(T::TouchDown, 1, {1100, 150});
    touch(T::TouchDown, 2, {200, 100});
    frames(12);
    EXPECT_TRUE(plunger().b_touch);
    EXPECT_LT(rodZ(), -0.15f);
    // Finger 1 is still down on the touch area: the end of any touch releases the plunger, not
    // just the end of the one that holds it.
    touch(T::TouchUp, 2, {200, 100});
    frames(6);
    EXPECT_FALSE(plunger().b_touch);
    EXPECT_GT(ball().velocity().z, 0);
    // Lifts the remaining finger so that no touch is left down when the next pass loads its scene.
    touch(T::TouchUp, 1, {1100, 150});
    frames(1);
  }
  plunger().ActivatePlunger();
  EXPECT_TRUE(plunger().b_touch);
  plunger().DeactivatePlunger();
  EXPECT_FALSE(plunger().b_touch);
}

TEST_F(PlungerTest, ButtonModeUsesTheVirtualButton) {
  load(kLane);
  // The virtual button gets its name before F_InputGetButton switches the launcher from the key to
  // that button; the pad's A button then drives it.
  comp<Manager_Input_Setting>("Manager_Game").Plunger = "Plunger";
  frames(1);
  plunger().F_InputGetButton();
  stepSeconds(0.7);
  queue(InputEvent::padButton(0, input::PadButton::A, true));
  frames(36);
  EXPECT_LT(rodZ(), -0.55f);
  queue(InputEvent::padButton(0, input::PadButton::A, false));
  frames(6);
  // A speed above 10 needs a pull of more than about 0.584, so this passes only when the button
  // was held for practically the full 0.6.
  EXPECT_GT(ball().velocity().z, 10);
}

// A 6.5° table with a 2-unit launch lane on the right and a quarter-circle
// arch at its top: a full pull has to carry the ball round the arch.
std::string archTable() {
  std::string walls;
  // Ten boxes stand on a circle of radius 0.55 around x = 0, z = 2, from (0.55, 2) to (0, 2.55),
  // each turned so that its thin side faces the centre. Neighbours are about 0.096 apart and 0.11
  // long, so they overlap and leave no gap for the ball.
  for (int deg = 0; deg <= 90; deg += 10) {
    const float t = static_cast<float>(deg) * kDegToRad;
    walls += R"(,{"name": "Arch)" + std::to_string(deg) + R"(", "position": [)" + std::to_string(0.55f * std::cos(t)) +
             ", 0.05, " + std::to_string(2 + 0.55f * std::sin(t)) + R"(], "rotation": [0, )" +
             std::to_string(-deg) + R"(, 0], "components": [{"type": "BoxCollider", "size": [0.02, 0.1, 0.11]}]})";
  }
  // The floor is level and the slope is in the gravity: 9.81 × cos 6.5° = 9.747 down and 9.81 ×
  // sin 6.5° = 1.111 towards the player. The walls come last because each begins with its own
  // comma.
  return R"({"objects": [
    {"name": "Settings", "components": [{"type": "Project_Settings", "init_Gravity": [0, -9.747, -1.111]}]},
    {"name": "Manager_Game", "components": [{"type": "Manager_Input_Setting"}]},
    {"name": "Floor", "position": [0, -0.05, 1], "components": [{"type": "BoxCollider", "size": [2, 0.1, 4]}]},
    {"name": "Backstop", "position": [0.5, 0.05, -0.01], "components": [{"type": "BoxCollider", "size": [0.2, 0.1, 0.02]}]},
    {"name": "Detector", "position": [0.5, -0.05, 0.05], "components": [
      {"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}, {"type": "Plunger_Ball_Detector", "obj_Spring": "Plunger"}]},
    {"name": "Plunger", "tag": "Plunger", "position": [0.5, 0.05, -0.1], "components": [{"type": "Spring_Launcher"}]},
    {"name": "Ball", "tag": "Ball", "layer": 14, "position": [0.5, 0.05, 0.06], "components": [
      {"type": "RigidBody", "mass": 0.08, "continuous": true}, {"type": "SphereCollider", "radius": 0.05}]})" +
         walls + "]}";
}

TEST_F(PlungerTest, FullPullSendsTheBallRoundTheArch) {
  load(archTable());
  // Besides the activation delay, this gives the ball time to roll back from z = 0.06 against the
  // backstop, whose face at z = 0 holds it at z = 0.05, right over the detector.
  stepSeconds(1.0);
  ASSERT_TRUE(plunger().Activate);
  keyDown("return");
  stepSeconds(0.7);
  keyUp("return");
  bool round = false;
  // Looks at every frame for up to 1.5 s, because the ball meets the condition only in passing.
  // Left of the arch's end, still high up and moving left, it must have followed the whole curve.
  for (int i = 0; i < 90 && !round; ++i) {
    frames(1);
    const Vec3 p = object("Ball").transform().position();
    round = p.x < 0 && p.z > 2.3f && ball().velocity().x < 0;
  }
  EXPECT_TRUE(round) << "the ball came back down the lane at z " << object("Ball").transform().position().z;
}

}  // namespace
