// Lamps: what a lamp shows (its own material's emission, its light) after
// each operation, the timed flash of LedSwitchOff and the blink clock.

#include "lights/Blink.h"
#include "lights/ChangeSpriteRenderer.h"
#include "lights/LedSwitchOff.h"
#include "platform/engine/scene.h"
#include "platform/render/light_component.h"
#include "platform/render/mesh_renderer.h"
#include "support/scene_fixture.h"

namespace {

using pl::Color;

// These repeat `Emission_On` and `Emission_Off_` of the template below and are compared exactly,
// so change both together. The mesh's own grey of 0.5 differs from both, which shows whether the
// lamp has replaced it.
const Color kOn{4, 2, 0.5f, 1};
const Color kOff{0.02f, 0.01f, 0, 1};

// Two lamps made from one template (one shared material description), the
// second with a light and a flash companion, a third blinking one, and the
// blink clock on the manager's object.
constexpr const char* kScene = R"({
  "templates": {
    "Lamp": {"name": "Lamp", "components": [
      {"type": "MeshRenderer", "shape": "cylinder", "emissionColor": [0.5, 0.5, 0.5, 1]},
      {"type": "ChangeSpriteRenderer", "Emission_On": [4, 2, 0.5, 1], "Emission_Off_": [0.02, 0.01, 0, 1]}]}
  },
  "objects": [
    {"name": "Manager_Game", "components": [{"type": "Blink", "Blink_Time_ms": 0.25}]},
    {"template": "Lamp", "name": "Plain"},
    {"template": "Lamp", "name": "Flash", "components": [
      {"type": "ChangeSpriteRenderer", "On": true, "obj_Light": "Bulb"},
      {"type": "LedSwitchOff", "Timer": 0.2}]},
    {"template": "Lamp", "name": "Blinker", "components": [{"type": "ChangeSpriteRenderer", "b_Blinking": true}]},
    {"name": "Bulb", "components": [{"type": "Light"}]}
  ]})";

class LampTest : public pl::test::SceneFixture {
 protected:
  void SetUp() override {
    load(kScene);
    // One frame lets the components start, so each test finds lamps that already show their state
    // and a blink clock that is already running.
    frames(1);
  }
  ChangeSpriteRenderer& lamp(const char* name) { return *object(name).getComponent<ChangeSpriteRenderer>(); }
  // Reads the colour from the renderer's material rather than from the lamp's fields, so the tests
  // see what is drawn and not what the lamp believes.
  Color emission(const char* name) {
    return object(name).getComponent<pl::render::MeshRenderer>()->material().getColor("_EmissionColor");
  }
  bool bulbOn() { return object("Bulb").getComponent<pl::render::Light>()->enabled(); }
};

TEST_F(LampTest, ShowsItsStartStateAndSwitchesOnlyItsOwnMaterialAndLight) {
  EXPECT_EQ(emission("Plain"), kOff) << "the scene's emission gives way to the dark lamp's at start";
  EXPECT_EQ(emission("Flash"), kOn);
  EXPECT_TRUE(bulbOn());

  lamp("Plain").F_ChangeSprite_On();
  EXPECT_TRUE(lamp("Plain").On);
  EXPECT_EQ(emission("Plain"), kOn);
  // Both lamps come from one template. If switching wrote to a shared material, Blinker would
  // light up along with Plain.
  EXPECT_EQ(emission("Blinker"), kOff) << "a lamp of the same template is not lit with it";
  EXPECT_TRUE(bulbOn()) << "a lamp without obj_Light changes only its emission";

  lamp("Flash").F_ChangeSprite_Off();
  EXPECT_FALSE(lamp("Flash").F_On_or_Off());
  EXPECT_EQ(emission("Flash"), kOff);
  EXPECT_FALSE(bulbOn());
  EXPECT_EQ(emission("Plain"), kOn);

  // The same operations as named messages.
  object("Flash").send("F_ChangeSprite_On");
  EXPECT_EQ(emission("Flash"), kOn);
  EXPECT_TRUE(bulbOn());
}

TEST_F(LampTest, BlinkPhaseOperationsOnlyChangeALitBlinkingLamp) {
  struct Case {
    bool on, blinking, litAfterOffBlink;
  };
  // Only the lamp that is both on and blinking goes dark in the off phase. The on phase then
  // restores what `On` says, so a lamp that is off must not light up. Each pass sets both flags,
  // so nothing carries over from the case before.
  for (const Case c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, true}, Case{true, true, false}}) {
    ChangeSpriteRenderer& l = lamp("Plain");
    if (c.on) l.F_ChangeSprite_On();
    else l.F_ChangeSprite_Off();
    l.b_Blinking = c.blinking;
    l.F_ChangeSprite_Off_Blink();
    EXPECT_EQ(l.showsLit(), c.litAfterOffBlink) << "on " << c.on << " blinking " << c.blinking;
    EXPECT_EQ(l.On, c.on) << "the blink phase never changes On";
    l.F_ChangeSprite_On_Blink();
    EXPECT_EQ(l.showsLit(), c.on);
  }
  // The last case left this lamp on, blinking and lit, so turning the blinking off and on again
  // can be seen to leave the display alone.
  lamp("Plain").F_Off_Blink_Switch();
  EXPECT_FALSE(lamp("Plain").b_Blinking);
  EXPECT_TRUE(lamp("Plain").showsLit()) << "the blink switches change nothing that is shown";
  lamp("Plain").F_On_Blink_Switch();
  EXPECT_TRUE(lamp("Plain").b_Blinking);
}

TEST_F(LampTest, MissionCompleteIsOnOnlyForTheExactText) {
  ChangeSpriteRenderer& l = lamp("Plain");
  l.Led_Mission_Complete("On");
  EXPECT_TRUE(l.On);
  EXPECT_TRUE(l.Led_Mission_State());
  l.Led_Mission_Complete("on");
  EXPECT_FALSE(l.On) << "lower-case \"on\" means off";
  EXPECT_FALSE(l.Led_Mission_State());
  l.Led_Mission_Complete("On");
  // Sent by name this time, so the text argument has to pass through the message call. "Off"
  // clears both the lamp and its mission flag.
  object("Plain").send("Led_Mission_Complete", "Off");
  EXPECT_FALSE(l.On);
  EXPECT_FALSE(l.b_Led_Mission);

  l.led_Part_InProgress_State(1);
  EXPECT_EQ(l.F_led_Part_InProgress_State(), 1);
}

TEST_F(LampTest, TimedFlashGoesDarkAfterTheCompanionsTimeAndASecondFlashDoesNotRestartIt) {
  ChangeSpriteRenderer& l = lamp("Flash");
  // The scene starts this lamp lit. It is switched off first so that only the flash can account
  // for `On`.
  l.F_ChangeSprite_Off();
  l.Led_On_With_Timer(5.0f);  // the argument is not the on-time
  EXPECT_TRUE(l.On);
  frames(6);  // 0.1 s
  // This second request comes at 0.1 s. If it restarted the time, the lamp would stay lit until
  // 0.3 s; being dark after 6 + 5 + 2 = 13 frames (0.217 s) shows that the first flash's 0.2 s
  // still count.
  l.Led_On_With_Timer(0.2f);
  frames(5);  // 0.183 s
  EXPECT_TRUE(l.On);
  frames(2);  // 0.217 s after the first flash
  EXPECT_FALSE(l.On);
  EXPECT_EQ(emission("Flash"), kOff);
  EXPECT_TRUE(object("Flash").getComponent<LedSwitchOff>()->b_Led_On_With_Timer);

  // Switched off during a flash: dark at once, and the flash's end changes nothing.
  l.Led_On_With_Timer(0.2f);
  frames(2);
  l.F_ChangeSprite_Off();
  EXPECT_FALSE(l.showsLit());
  // With the 2 frames before, this makes 14 frames or 0.233 s, past the moment at which the
  // interrupted flash would have ended.
  frames(12);
  EXPECT_FALSE(l.On);

  // Without a companion the lamp stays lit.
  lamp("Plain").Led_On_With_Timer(0.2f);
  // Five times the requested 0.2 s, so an argument taken as the on-time would show up here.
  stepSeconds(1);
  EXPECT_TRUE(lamp("Plain").On);
}

TEST_F(LampTest, BlinkClockBlinksLitBlinkingLampsEveryHalfPeriodAndPausesWithTheGame) {
  Blink& clock = *object("Manager_Game").getComponent<Blink>();
  EXPECT_EQ(object("Blinker").tag(), "Blink") << "tagged at creation";
  // Only Blinker has `b_Blinking` set in the scene, so the clock's list holds one lamp.
  ASSERT_EQ(clock.changeSpriteRenderer.size(), 1u);
  EXPECT_TRUE(clock.b_Blink);
  // Despite its name, `Blink_Time_ms` is used in seconds: 0.25 is a half period of 15 frames.
  EXPECT_FLOAT_EQ(clock.target, 0.25f) << "the first frame started the clock";

  ChangeSpriteRenderer& b = lamp("Blinker");
  b.F_ChangeSprite_On();
  lamp("Plain").F_ChangeSprite_On();
  // The frame counts stay clear of the turns, which come about every 15 frames: 14 is before the
  // first, 16 just after it, and 31 after the second.
  frames(14);
  EXPECT_TRUE(b.showsLit());
  frames(2);  // past 0.25 s: the clock turned, the dark half runs
  EXPECT_FALSE(b.showsLit());
  EXPECT_TRUE(b.On);
  EXPECT_TRUE(lamp("Plain").showsLit()) << "only lamps that blink from the start are walked";
  frames(15);
  EXPECT_TRUE(b.showsLit());

  object("Manager_Game").send("Pause_Blinking");
  const float frozen = clock.Timer;
  // Unpaused, the clock would turn twice in 40 frames and leave the lamp lit again, so the
  // unchanged `Timer` is the real proof of the pause. The same call then resumes the clock, and 16
  // more frames reach the next dark half.
  frames(40);
  EXPECT_EQ(clock.Timer, frozen);
  EXPECT_TRUE(b.showsLit());
  clock.Pause_Blinking();
  frames(16);
  EXPECT_FALSE(b.showsLit());
}

// A fixture of its own, because `LampTest` would load its scene, with a blinking lamp in it,
// before the test body runs.
class NoBlinkTest : public pl::test::SceneFixture {};

TEST_F(NoBlinkTest, ATableWithoutBlinkingLampsLeavesTheClockStopped) {
  // The lamp is lit but does not blink, so being on is not enough to start the clock. Two seconds
  // would be ample for a running timer to leave zero.
  load(R"({"objects": [{"name": "Manager_Game", "components": [{"type": "Blink"}]},
    {"name": "L", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer", "On": true}]}]})");
  stepSeconds(2);
  const Blink& clock = *object("Manager_Game").getComponent<Blink>();
  EXPECT_FALSE(clock.b_Blink);
  EXPECT_EQ(clock.Timer, 0.0f);
  EXPECT_EQ(clock.target, 0.0f);
}

}  // namespace
