// Mission pause: pause mode while another mission's phase 2 runs (lamps
// dark, hits ignored, everything remembered and restored) and the game
// pause toggle (progress kept, the mission's sound paused and resumed).

#include <string>
#include <vector>

#include "devices/Target.h"
#include "lights/Manager_Led_Animation.h"
#include "missions/Pause_Mission.h"
#include "mission_fixture.h"
#include "platform/ui/image.h"

namespace {

using pl::test::devicesOf;
using pl::test::DeviceSpec;
using pl::test::MissionSpec;
using pl::test::namesOf;

using pl::test::kQuiet;

// Hits on the devices of "Run" switch pause mode on and off, while the checks look at "Other".
class MissionPauseTest : public pl::test::MissionFixture {
 protected:
  // "Run" starts its phase 2 on Go0 and completes on Go1; "Other" has three
  // group-1 targets and two stationary group-2 targets.
  void openTwo(const std::string& otherFields = "") {
    // Every device reports to one mission only, so a hit on an O or S target never reaches "Run",
    // and Go0 and Go1 never count for "Other".
    std::vector<DeviceSpec> devices = {{"Go0", "Target", 1, {"Run"}}, {"Go1", "Target", 2, {"Run"}}};
    auto o = devicesOf("O", "Target", {11, 12, 13}, "Other");
    auto s = devicesOf("S", "Target", {21, 22}, "Other");
    devices.insert(devices.end(), o.begin(), o.end());
    devices.insert(devices.end(), s.begin(), s.end());
    // otherFields ends the field text, so a test can add members, each after a comma. The extra
    // object starts with a comma too, because tableJson appends it right behind the last device.
    open(
        {{.name = "Run", .index = 1, .g1 = {"Target", {"Go0"}, 0}, .g2 = {"Target", {"Go1"}, 0}, .fields = kQuiet},
         {.name = "Other",
          .index = 2,
          .g1 = {"Target", namesOf(o), 3},
          .g2 = {"Target", namesOf(s), 2},
          .fields = std::string(kQuiet) + R"(, "Target_Type_Stationary": true, "obj_Gui_Debug": "Debug")" + otherFields,
          .progressLamps = true}},
        devices, R"(, {"name": "Debug", "components": [{"type": "Image"}]})");
  }
};

TEST_F(MissionPauseTest, PauseModeDarkensAnotherMissionAndItsEndRestoresExactlyWhatWasThere) {
  openTwo();
  Mission_Start& other = mission("Other");
  // Lit lamps stand for targets still to be hit: O1 drops, lamp 1 goes out and 101 remains. This
  // is the state that the end of pause mode must bring back.
  hit("O1");
  ASSERT_EQ(lamps("Other", 1, 3), "101");
  ASSERT_FALSE(up("O1"));
  hit("Go0");
  EXPECT_TRUE(other.b_Pause);
  EXPECT_TRUE(object("Other").getComponent<Pause_Mission>()->Return_Pause());
  EXPECT_EQ(lamps("Other", 1, 3), "000") << "its lamps go dark";
  EXPECT_FALSE(lit("Other_Part1"));
  EXPECT_EQ(other.arr_led_State, (std::vector<int>{1, 0, 1, 0, 0})) << "their states are kept";
  EXPECT_EQ(object("Debug").getComponent<pl::ui::Image>()->color, (pl::Color{1, 0, 0, 1}));
  // hit drops O0 before it reports, so O0 is down too when pause mode ends and has to be raised
  // again.
  hit("O0");
  EXPECT_EQ(other.Step, 1) << "hits are ignored";

  // Something moves a target meanwhile: the end of pause mode puts it back as remembered.
  target("O1").Activate_Object();
  // O2 is lowered although it stood, the reverse of O1, so the restore has to work in both
  // directions.
  target("O2").Desactivate_Object();
  target("S0").Desactivate_Object();
  hit("Go1");
  EXPECT_FALSE(other.b_Pause) << "the running mission's completion resumes every mission";
  EXPECT_EQ(lamps("Other", 1, 3), "101");
  EXPECT_TRUE(lit("Other_Part1"));
  EXPECT_FALSE(up("O1")) << "a target that was down stays down";
  EXPECT_TRUE(up("O0") && up("O2")) << "standing ones stand again";
  EXPECT_FALSE(up("S0")) << "stationary group-2 targets are not moved";
  EXPECT_EQ(object("Debug").getComponent<pl::ui::Image>()->color, (pl::Color{1, 1, 1, 1}));
  hit("O0");
  EXPECT_EQ(other.Step, 2);
}

TEST_F(MissionPauseTest, AMissionOutsidePauseModeKeepsCountingButALampShowEndsItDark) {
  openTwo(R"(, "b_PauseMissionMode": false)");
  Mission_Start& other = mission("Other");
  // Two switches part ways here: b_Pause of Mission_Start stays false, while Pause of
  // Pause_Mission turns true. Counting follows the first, the redraw after a lamp show the second.
  hit("Go0");
  EXPECT_FALSE(other.b_Pause);
  EXPECT_TRUE(object("Other").getComponent<Pause_Mission>()->Pause) << "its pause switch still follows pause mode";
  EXPECT_EQ(lamps("Other", 1, 3), "111");
  hit("O0");
  EXPECT_EQ(other.Step, 1) << "it keeps counting";
  // With O0 counted the remembered states are 0, 1, 1. The dark redraw does not erase them, which
  // is why the second show, after Go1, ends in 011.
  object("Other").getComponent<Manager_Led_Animation>()->Play_New_Pattern(0);
  stepSeconds(2);
  EXPECT_EQ(lamps("Other", 1, 3), "000") << "the show's end redraws the lamps of a mission in pause mode dark";
  hit("Go1");
  object("Other").getComponent<Manager_Led_Animation>()->Play_New_Pattern(0);
  stepSeconds(2);
  EXPECT_EQ(lamps("Other", 1, 3), "011") << "after pause mode the show's end redraws the remembered states";
}

TEST_F(MissionPauseTest, AGamePauseKeepsProgressLampsAndTimersAndResumesTheMissionSound) {
  openTwo(R"(, "b_Mission_Timer": true, "sfx_Part1": "sounds/target_hit.wav")");
  Mission_Start& other = mission("Other");
  hit("O0");
  auto& sound = *object("Other").getComponent<pl::audio::AudioSource>();
  ASSERT_TRUE(sound.isPlaying()) << "the part-1 sound plays on the mission's source";
  // Pause_Game is a toggle: the first call pauses, the second resumes. The calls must stay in
  // pairs, or the later checks start from the wrong state.
  manager().Pause_Game();
  EXPECT_TRUE(other.b_Pause);
  EXPECT_FALSE(sound.isPlaying());
  // This report is lost for good: Step stays at 1, and lamp 1 is still lit after the pause.
  hit("O1");
  EXPECT_EQ(other.Step, 1);
  manager().Pause_Game();
  EXPECT_FALSE(other.b_Pause);
  EXPECT_TRUE(sound.isPlaying()) << "the sound goes on";
  EXPECT_FALSE(other.a_Sound_is_Playing_When_Pause_Game_Start) << "the flag is used up";
  EXPECT_EQ(lamps("Other", 1, 3), "011");

  // A game pause while the mission is in pause mode frees it for the pause and holds it again after.
  sound.stop();
  // From here b_Pause runs the other way round: pause mode has set it, the game pause clears it
  // and the second toggle sets it again. So b_Pause alone does not tell whether the game is
  // paused. The sound was stopped beforehand, so this pause finds none to resume.
  hit("Go0");
  ASSERT_TRUE(other.b_Pause);
  manager().Pause_Game();
  EXPECT_FALSE(other.b_Pause);
  EXPECT_FALSE(sound.isPlaying()) << "no stale sound is played again";
  manager().Pause_Game();
  EXPECT_TRUE(other.b_Pause);
}

}  // namespace
