// Lamp group players: rows and their timing, the restore modes at the end
// of a pattern, pause, bad pattern data, the game manager's global shows
// and the lamp debug panel.

#include <string>
#include <vector>

#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "lights/Manager_Led_Animation.h"
#include "lights/UI_Debug_Led.h"
#include "platform/engine/scene.h"
#include "platform/ui/text.h"
#include "support/scene_fixture.h"

namespace {

// Stands in for a mission: counts the redraw requests of its lamp group.
class LedStateProbe : public pl::engine::Component {
 public:
  int redraws = 0;
  void Init_Leds_State() { ++redraws; }
};

PL_REGISTER_COMPONENT(LedStateProbe) { PL_MESSAGE(Init_Leds_State); }

std::string lamps(const std::string& prefix, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? ", \"" : "\"") + prefix + std::to_string(i) + "\"";
  return s;
}

std::string lampObjects(const std::string& prefix, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += R"(, {"name": ")" + prefix + std::to_string(i) +
         R"(", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer"}]})";
  return s;
}

// A group object: player with `fields`, set up by Manager_Grp_Leds, tagged "Leds_Groups".
std::string group(const std::string& name, const std::string& prefix, int n, const std::string& fields,
                  bool tagged = true) {
  return R"(, {"name": ")" + name + R"(")" + (tagged ? R"(, "tag": "Leds_Groups")" : "") +
         R"(, "components": [{"type": "Manager_Led_Animation", "timeBetweenTwoLight": 0.25)" + fields +
         R"(}, {"type": "Manager_Grp_Leds", "obj_Led": [)" + lamps(prefix, n) + "]}]}" + lampObjects(prefix, n);
}

std::string texts() {
  std::string t;
  for (int i = 0; i < 17; ++i) t += (i ? ", \"T" : "\"T") + std::to_string(i) + "\"";
  return t;
}

std::string sceneJson(const std::string& managerFields) {
  return R"({"objects": [{"name": "Manager_Game", "components": [{"type": "Manager_Game", "Txt_Game": [)" + texts() +
         "]" + managerFields + "}]}" +
         group("Chase", "C", 3,
               R"(, "b_Mission": false, "b_Leds_Grp": true,
                  "list_Led_Pattern": [{"pattern": []}, {"pattern": ["111", "1"]}, {"pattern": []}])") +
         group("Bonus", "E", 2, R"(, "b_Mission": false, "b_extraBall_or_BallSaver": true)") +
         group("Mult", "M", 5, R"(, "b_Mission": false, "b_Multiplier": true)") +
         group("Done", "D", 2, R"(, "b_Mission": false, "b_Mission_Leds_Grp": true)") +
         group("Parts", "P", 2, R"(, "b_Mission": false, "b_Mission_Leds_Mission_Part": true)") +
         group("Mission", "Q", 2, "", false).insert(0, "") +
         "]}";
}

class LampPlayerTest : public pl::test::SceneFixture {
 protected:
  void open(const std::string& managerFields = R"(, "Loop_AnimDemoPlayfield": false)") {
    std::string json = sceneJson(managerFields);
    // The mission group also carries the stand-in mission.
    const std::string at = R"("name": "Mission", "components": [)";
    json.insert(json.find(at) + at.size(), R"({"type": "LedStateProbe"}, )");
    load(json);
    frames(1);
  }
  Manager_Led_Animation& player(const char* name) { return *object(name).getComponent<Manager_Led_Animation>(); }
  Manager_Game& manager() { return *object("Manager_Game").getComponent<Manager_Game>(); }
  ChangeSpriteRenderer& lamp(const std::string& name) { return *object(name).getComponent<ChangeSpriteRenderer>(); }
  /// "1" for each lit lamp prefix0..prefix(n-1), "0" for each dark one.
  std::string lit(const std::string& prefix, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += lamp(prefix + std::to_string(i)).showsLit() ? '1' : '0';
    return s;
  }
};

TEST_F(LampPlayerTest, DefaultChaseShowsEachRowForOneStepAndAPlainGroupEndsDark) {
  open();
  Manager_Led_Animation& p = player("Chase");
  ASSERT_EQ(p.list_Led_Pattern[0].pattern,
            (std::vector<std::string>{"100", "010", "001", "100", "010", "001", "000"}));
  p.Play_New_Pattern(0);
  EXPECT_EQ(lit("C", 3), "100") << "row 0 shows at once";
  EXPECT_FALSE(lamp("C0").b_Blinking);
  // Row r from r × 0.25 s (15 frames); checked in the middle of each row.
  const char* rows[] = {"100", "010", "001", "100", "010", "001", "000"};
  frames(7);
  for (int r = 0; r < 7; ++r) {
    EXPECT_EQ(lit("C", 3), rows[r]) << "row " << r;
    EXPECT_TRUE(p.Led_Anim_isPlaying);
    frames(15);
  }
  // 7 rows: the last one stays one full step, the pattern ends at 1.75 s.
  EXPECT_FALSE(p.Led_Anim_isPlaying);
  EXPECT_EQ(lit("C", 3), "000");
  EXPECT_TRUE(lamp("C0").b_Blinking) << "back into blinking after the pattern";
  EXPECT_EQ(manager().globAnimCount, 1) << "the end was reported to the game manager";
}

TEST_F(LampPlayerTest, ANewPatternRestartsAtItsFirstRowAndThePausedPlayerLosesRequests) {
  open();
  Manager_Led_Animation& p = player("Chase");
  p.Play_New_Pattern(0);
  frames(20);
  EXPECT_EQ(lit("C", 3), "010");
  p.Play_New_Pattern(1);
  EXPECT_EQ(lit("C", 3), "111");
  EXPECT_EQ(p.count, 0);
  frames(16);
  EXPECT_EQ(lit("C", 3), "100") << "a short row leaves the lamps it does not reach dark";
  frames(15);
  EXPECT_FALSE(p.Led_Anim_isPlaying);
  EXPECT_EQ(manager().globAnimCount, 1) << "the interrupted pattern never reported its end";

  p.Play_New_Pattern(0);
  frames(20);
  object("Chase").send("Pause_Anim");
  const int count = p.count;
  stepSeconds(3);
  EXPECT_EQ(p.count, count) << "a paused pattern stands still";
  p.Play_New_Pattern(1);
  EXPECT_EQ(lit("C", 3), "010") << "a request while paused is lost";
  p.Stop_Pause_Anim();
  frames(15);
  EXPECT_EQ(lit("C", 3), "001") << "the pattern goes on where it stood";
}

TEST_F(LampPlayerTest, RestoreModesPutTheGroupBackIntoTheGamesState) {
  open();
  Manager_Game& m = manager();
  m.b_ExtraBall = true;
  m.b_Ball_Saver = false;
  m.multiplier = 6;
  lamp("D1").Led_Mission_Complete("On");
  lamp("P0").b_Led_Part_InProgress = 1;
  for (const char* g : {"Bonus", "Mult", "Done", "Parts", "Mission"}) player(g).Play_New_Pattern(0);
  EXPECT_EQ(lit("D", 2), "10") << "the chase's first row hides the mission lamp";
  stepSeconds(3);
  EXPECT_EQ(lit("E", 2), "10");
  EXPECT_EQ(lit("M", 5), "11100");
  EXPECT_EQ(lit("D", 2), "01");
  EXPECT_EQ(lit("P", 2), "10");
  EXPECT_EQ(object("Mission").getComponent<LedStateProbe>()->redraws, 1);

  // Multiplier 1: all dark; the super-bonus value 12 lights every lamp of a
  // five-lamp group (it would ask for a sixth).
  struct Case {
    int multiplier;
    const char* expected;
  };
  for (const Case c : {Case{1, "00000"}, Case{2, "10000"}, Case{10, "11111"}, Case{12, "11111"}}) {
    m.multiplier = c.multiplier;
    player("Mult").Play_New_Pattern(0);
    stepSeconds(3);
    EXPECT_EQ(lit("M", 5), c.expected) << "multiplier " << c.multiplier;
  }
}

TEST_F(LampPlayerTest, BadPatternNumbersAreIgnoredAndAnEmptyPatternEndsOnTheNextFrame) {
  open();
  Manager_Led_Animation& p = player("Chase");
  p.Play_New_Pattern(0);
  frames(20);
  pl::test::LogCapture log;
  p.Play_New_Pattern(7);
  p.Play_New_Pattern(-1);
  EXPECT_TRUE(log.contains("pattern 7 does not exist")) << "a scene fault, logged";
  EXPECT_EQ(p.isPlaying_Pattern, 0) << "the running pattern goes on";
  EXPECT_EQ(lit("C", 3), "010");

  const int reports = manager().globAnimCount;
  p.Play_New_Pattern(2);
  EXPECT_EQ(lit("C", 3), "010") << "an empty pattern shows nothing";
  frames(1);
  EXPECT_FALSE(p.Led_Anim_isPlaying);
  EXPECT_EQ(manager().globAnimCount, reports + 1);
}

TEST_F(LampPlayerTest, GlobalShowStartsEveryGroupAndALoopingShowRestartsThemAll) {
  // Show 1: three groups of two lamps with the default chase (5 rows, 1.25 s),
  // looping in the attract state.
  open(R"(, "AnimDemoPlayfield": 1, "leds_Multi": [
    {"obj": ["Chase"], "num_pattern": [1]},
    {"obj": ["Bonus", "Done", "Parts"], "num_pattern": [0, 0, 0]}])");
  const char* groups[] = {"Bonus", "Done", "Parts"};
  for (const char* g : groups) EXPECT_TRUE(player(g).Led_Anim_isPlaying) << g;
  EXPECT_EQ(manager().AnimInProgress, 1);
  // The groups end in one frame; the next-to-last report restarts the show,
  // and every group plays it again (also the one whose report restarted it).
  stepSeconds(0.6);
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (const char* g : groups) {
      EXPECT_TRUE(player(g).Led_Anim_isPlaying) << g << " in cycle " << cycle;
      // Around row 2 (a cycle is one frame longer than its rows: the first
      // frame after a start shows row 0 again without advancing).
      EXPECT_GE(player(g).count, 2) << g << " in the middle of cycle " << cycle;
      EXPECT_LE(player(g).count, 4) << g << " in the middle of cycle " << cycle;
    }
    stepSeconds(1.25);
  }
  // Leaving the loop: the show ends and stays ended.
  manager().Loop_AnimDemoPlayfield = false;
  stepSeconds(2);
  for (const char* g : groups) EXPECT_FALSE(player(g).Led_Anim_isPlaying) << g;
}

TEST_F(LampPlayerTest, DebugPanelStepsThroughTheShowsAndPlaysTheSelectedOne) {
  load(R"({"objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "Loop_AnimDemoPlayfield": false,
      "leds_Multi": [{"obj": ["G"], "num_pattern": [0]}, {"obj": ["G"], "num_pattern": [1]}]}]},
    {"name": "G", "components": [{"type": "Manager_Led_Animation", "b_Mission": false,
      "list_Led_Pattern": [{"pattern": ["1"]}, {"pattern": ["0", "1"]}]}]},
    {"name": "Label", "components": [{"type": "Text"}]},
    {"name": "Global", "components": [{"type": "UI_Debug_Led", "Global_Led": true, "Gui_Txt_Timer": "Label"}]},
    {"name": "Group", "components": [{"type": "UI_Debug_Led", "Group_Led": true, "Obj_Grp": "G"}]},
    {"name": "Nothing", "components": [{"type": "UI_Debug_Led"}]}]})");
  frames(1);
  UI_Debug_Led& global = *object("Global").getComponent<UI_Debug_Led>();
  EXPECT_EQ(global.HowManyAnim, 2);
  EXPECT_EQ(object("Label").getComponent<pl::ui::Text>()->getText(), "0");
  object("Global").send("_PressButton");
  EXPECT_EQ(object("Label").getComponent<pl::ui::Text>()->getText(), "1");
  object("Global").send("PlayLedAnim");
  EXPECT_EQ(manager().AnimInProgress, 1);
  global._PressButton();
  EXPECT_EQ(global.cmpt, 0) << "wraps round";

  UI_Debug_Led& grp = *object("Group").getComponent<UI_Debug_Led>();
  grp._PressButton();
  grp.PlayLedAnim();
  EXPECT_EQ(player("G").isPlaying_Pattern, 1);

  // Nothing to choose from: the button does nothing (no modulo by zero).
  UI_Debug_Led& none = *object("Nothing").getComponent<UI_Debug_Led>();
  none.cmpt = 3;
  none._PressButton();
  EXPECT_EQ(none.cmpt, 3);
}

}  // namespace
