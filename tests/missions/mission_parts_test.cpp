// The handlers by element type: counting groups (bumpers, spinners), the
// rollover modes (single, any order, in order, the letter mode with its
// lane change and text), jackpots of a multiball mission, and positions the
// scene data does not cover.

#include <string>
#include <vector>

#include "mission_fixture.h"

namespace {

using pl::test::devicesOf;
using pl::test::DeviceSpec;
using pl::test::MissionSpec;
using pl::test::namesOf;

using pl::test::kQuiet;

// Takes the first list by value, so the caller's own list stays as it was and can still go to
// namesOf. The second list follows the first, and that is also the order of the device objects in
// the table.
std::vector<DeviceSpec> joined(std::vector<DeviceSpec> a, const std::vector<DeviceSpec>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class MissionPartsTest : public pl::test::MissionFixture {};

// ---------------------------------------------------------------- counting types

// Group 1 counts every device with the number, group 2 only the first; a
// slingshot with the number of a group-1 device counts as that device.
TEST_F(MissionPartsTest, CountingGroupsCountEveryDeviceWithTheNumberInGroupOneAndTheFirstInGroupTwo) {
  struct Kind {
    const char* flag;
    const char* component;
  };
  // Each pass loads a new table through open, so Step and the lamps start afresh for the second
  // kind as well.
  for (const Kind k : {Kind{"Bumper", "Bumper_js"}, Kind{"Spinner", "Spinner_LapCounter"}}) {
    auto a = devicesOf("A", k.component, {1, 1});
    auto c = devicesOf("C", k.component, {5, 5});
    auto devices = joined(joined(a, c), {DeviceSpec{"Sling", "Slingshot", 1, {"M"}}});
    // Each group gets as many lamps as it needs counts, 3 and 2, so the lamp strings show the
    // count directly. The members added after kQuiet begin with a comma, because the whole text is
    // spliced in behind other JSON members.
    open({{.g1 = {k.flag, namesOf(a), 3},
           .g2 = {k.flag, namesOf(c), 2},
           .fields = std::string(kQuiet) + R"(, "HowManyTime_Gpr1": 3, "HowManyTime_Gpr2": 2)"}},
         devices);
    Mission_Start& m = mission();
    EXPECT_EQ(lamps("M", 1, 3), "000") << k.component;
    // The report carries only the number 1, which A0 and A1 share: Step goes from 0 to 2, two
    // lamps light and 3 - 2 = 1 is left to hit.
    hit("A0");
    EXPECT_EQ(m.Step, 2) << k.component << ": two devices with the number count twice";
    EXPECT_EQ(lamps("M", 1, 3), "110");
    EXPECT_EQ(lcd(), "T-M\nMore x 1");
    // Sling is not listed in obj_Grp_1; its number alone makes it count. Phase 2 begins at
    // HowManyTime_Gpr1 + 1, here 3 + 1 = 4, although two devices match and only one count was
    // missing.
    hit("Sling");
    EXPECT_EQ(m.Step, 4) << k.component << ": the third count starts phase 2";
    EXPECT_EQ(lcd(), "T-M\nMission Start");
    // C1 sends the same number 5 as C0, so it makes no difference which of them is hit. One count
    // is added, 4 to 5, and 2 - 1 = 1 is left.
    hit("C1");
    EXPECT_EQ(m.Step, 5) << k.component << ": group 2 counts one device per report";
    EXPECT_EQ(lamps("M", 2, 2), "10");
    EXPECT_EQ(lcd(), "T-M\nMore x 1");
    hit("C0");
    EXPECT_EQ(m.timesCompleted(), 1) << k.component;
  }
}

TEST_F(MissionPartsTest, CountingGroupsWithNoHitsAskedStartOrFinishOnTheFirstReport) {
  auto a = devicesOf("A", "Bumper_js", {1});
  auto c = devicesOf("C", "Bumper_js", {5});
  auto devices = joined(joined(a, c), {DeviceSpec{"Stray", "Bumper_js", 9, {"M"}}});
  // No group-1 hits: any report of a device of the mission starts phase 2.
  open({{.g1 = {"Bumper", namesOf(a), 0},
         .g2 = {"Bumper", namesOf(c), 0},
         .fields = std::string(kQuiet) + R"(, "HowManyTime_Gpr1": 0, "HowManyTime_Gpr2": 3)"}},
       devices);
  // Number 9 is in neither group, so this report matches no listed device. With nothing asked of
  // group 1, Step moves to 0 + 1 = 1, where phase 2 begins.
  hit("Stray");
  EXPECT_EQ(mission().Step, 1);
  EXPECT_EQ(mission().timesStarted(), 1);

  // No group-2 hits: phase 2 starts (time limit, start text) and completes in the same report.
  open({{.g1 = {"Bumper", namesOf(a), 0},
         .g2 = {"Bumper", namesOf(c), 0},
         .fields = std::string(kQuiet) + R"(, "HowManyTime_Gpr1": 1, "HowManyTime_Gpr2": 0, "b_Mission_Timer": true)"}},
       devices);
  // One report does both parts here: it is the single count group 1 asks for, and group 2 asks for
  // none. Both counters read 1 because the table was loaded anew, so the start made on the first
  // table does not carry over.
  hit("A0");
  EXPECT_EQ(mission().timesStarted(), 1);
  EXPECT_EQ(mission().timesCompleted(), 1);
  EXPECT_FALSE(mission().b_MissionTimer) << "the completion's reset stops the time limit";
  EXPECT_EQ(lcd(), "T-M\n<size= 20>Mission Complete\n20000 Points</size>");
}

// ---------------------------------------------------------------- rollovers

TEST_F(MissionPartsTest, RolloverModesCountAndLightTheirLamps) {
  // passes, lampsAfter and stepAfter run in parallel: entry i of the last two is the state after
  // pass i. The loop takes its length from passes alone, so the other two need at least as many
  // entries.
  struct Case {
    const char* why;
    std::vector<int> indices;
    int lamps;
    const char* mode;
    int h1;
    std::vector<const char*> passes;  // rollover names in order
    std::vector<const char*> lampsAfter;
    std::vector<int> stepAfter;
  };
  // The ordered case, traced: Step 0 expects R0, so R1 is ignored. R0 gives Step 1, and 1 mod 2
  // expects R1, so the second R0 is ignored. R1 gives Step 2, and 2 mod 2 expects R0 again. The
  // lit lamp marks the rollover expected next. Each case asks for more hits than it makes, so
  // phase 2 never starts and cannot change the lamps.
  const Case cases[] = {
      {"one rollover passed three times lights one more lamp per pass",
       {1},
       3,
       "Rollover_No_Order_Grp_1",
       3,
       {"R0", "R0"},
       {"100", "110"},
       {1, 2}},
      {"one rollover with no lamps counts every pass", {1}, 0, "Rollover_No_Order_Grp_1", 2, {"R0"}, {""}, {1}},
      {"several rollovers in any order keep their lamps lit",
       {1, 2},
       2,
       "Rollover_No_Order_Grp_1",
       3,
       {"R1", "R1"},
       {"11", "11"},
       {1, 2}},
      {"in order the expected rollover is Step mod the rollovers: 0, 1, 0, 1",
       {1, 2},
       2,
       "Rollover_Order_Grp_1",
       4,
       {"R1", "R0", "R0", "R1", "R0"},
       {"10", "01", "01", "10", "01"},
       {0, 1, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    auto r = devicesOf("R", "Rollovers", c.indices);
    // The mode is spliced in as a field name and set to true, so it must match a Mission_Start
    // field exactly. Group 2 has no type and no devices, which leaves the counting to group 1.
    open(
        {{.g1 = {"Rollover", namesOf(r), c.lamps},
          .g2 = {"", {}, 0},
          .fields = std::string(kQuiet) + ", \"" + c.mode + "\": true, \"HowManyTime_Gpr1\": " + std::to_string(c.h1)}},
        r);
    for (std::size_t i = 0; i < c.passes.size(); ++i) {
      hit(c.passes[i]);
      // For the case without lamps both strings are empty, so there the Step check does the work.
      EXPECT_EQ(lamps("M", 1, c.lamps), c.lampsAfter[i]) << c.why << ", pass " << i;
      EXPECT_EQ(mission().Step, c.stepAfter[i]) << c.why << ", pass " << i;
    }
  }
}

// Adds a table with three lettered lanes and a builder for the LCD text expected from them. Lanes
// R0 to R2 belong to lamps 0 to 2 until the lamps are turned.
class LetterModeTest : public MissionPartsTest {
 protected:
  // HowManyTime_Gpr1 is 9, unlike the number of lanes, so a test can see that the mode replaces
  // it. The texts are given as a whole list because the word must land in slot 11, counted from 0.
  // Passing fewer than 3 lamps builds lanes that have no lamp. Extra fields go last and must start
  // with a comma.
  void openLetters(const std::string& word, int lamps = 3, const std::string& fields = "") {
    auto r = devicesOf("R", "Rollovers", {1, 2, 3});
    auto b = devicesOf("B", "Bumper_js", {7});
    open({{.g1 = {"Rollover", namesOf(r), lamps},
           .g2 = {"Bumper", namesOf(b), 0},
           .fields = std::string(kQuiet) + R"(, "Rollover_Type3_Grp_1": true, "SpecificText": true,
             "HowManyTime_Gpr1": 9, "HowManyTime_Gpr2": 1, "Mission_Txt": ["Mission Complete", "Mission Failed",
             "Multiplier x", "Super Bonus", "More x ", "More x ", "Random Bonus", "Extra Ball", "Ball Saver",
             " Points", "Kickback open", ")" +
                     word + R"(", "Jackpot", "Mission Start"])" + fields}},
         joined(r, b));
  }
  // Wraps each letter in a colour tag whose last two hex digits tell lit from unlit. It stops at
  // the end of the word or of the mask, whichever comes first, so a two-letter word yields at most
  // two tags.
  static std::string letters(const std::string& word, const std::string& litMask) {
    std::string s;
    std::size_t k = 0;
    for (std::size_t i = 0; i < word.size() && k < litMask.size();) {
      // A first byte with its high bit set is taken as a two-byte UTF-8 letter, so test words must
      // keep to letters of one or two bytes. For "ÄÖÜ", i takes 0, 2, 4 while k takes 0, 1, 2.
      std::size_t len = (static_cast<unsigned char>(word[i]) & 0x80) ? 2 : 1;
      s +=
          std::string(litMask[k] == '1' ? "<color=#FF6400FF>" : "<color=#FF640078>") + word.substr(i, len) + "</color>";
      i += len;
      ++k;
    }
    return s;
  }
};

TEST_F(LetterModeTest, EachLaneCountsOnceAndTheFlipperKeysTurnTheLitLamps) {
  openLetters("ABC");
  Mission_Start& m = mission();
  EXPECT_EQ(m.HowManyTime_Gpr1, 3) << "the letter mode counts its rollovers";
  EXPECT_EQ(lamps("M", 1, 3), "000");
  hit("R1");
  EXPECT_EQ(lamps("M", 1, 3), "010");
  EXPECT_EQ(lcd(), letters("ABC", "010")) << "the letter text, no title";
  hit("R1");
  EXPECT_EQ(m.Step, 1) << "a lane whose lamp is lit does not count";

  // Turning moves the lit states, not the lanes: 010 becomes 001, so lamp 1 is dark and R1 can
  // count a second time.
  tap("right shift");
  EXPECT_EQ(lamps("M", 1, 3), "001") << "the right flipper moves every lit lamp one up";
  hit("R1");
  EXPECT_EQ(m.Step, 2) << "after the turn the same lane counts";
  EXPECT_EQ(lamps("M", 1, 3), "011");
  // From 011 one turn left gives 110; the two turns right after it give 011 and then 101.
  tap("left shift");
  EXPECT_EQ(lamps("M", 1, 3), "110") << "the left one moves them down, lamp 0 wraps to the last";
  tap("right shift");
  tap("right shift");
  EXPECT_EQ(lamps("M", 1, 3), "101") << "the last wraps to lamp 0";
  // 101 turned left is 011, which leaves lamp 0 dark. R0 therefore gives the third count, and Step
  // goes to 3 + 1 = 4.
  tap("left shift");
  hit("R0");
  EXPECT_EQ(m.Step, 4) << "every lane lit: phase 2";

  // In phase 2 the keys do nothing, a touch in the lower half still turns the lamps.
  m.arr_led_State = {1, 0, 0};
  // The states were written straight into the array, so the lamps must be redrawn before they show
  // them. Three entries are enough, as group 2 has no lamps in this table.
  m.F_LedState();
  tap("right shift");
  EXPECT_EQ(lamps("M", 1, 3), "100");
  touchAt({1000, 100});
  EXPECT_EQ(lamps("M", 1, 3), "010") << "the right half turns right";
  touchAt({100, 100});
  EXPECT_EQ(lamps("M", 1, 3), "100") << "the left half turns left";
  touchAt({1000, 600});
  EXPECT_EQ(lamps("M", 1, 3), "100") << "the upper half does nothing";
}

TEST_F(LetterModeTest, InButtonModeTheFlipperAxesTurnTheLampsOncePerPush) {
  openLetters("ABC");
  Mission_Start& m = mission();
  m.F_InputGetButton();
  // The test goes on pressing the shift key, so it relies on the Flipper_Right axis being bound to
  // that key.
  m.Input_name_Left = "Flipper_Left";
  m.Input_name_Right = "Flipper_Right";
  hit("R0");
  keyDown("right shift");
  frames(3);
  EXPECT_EQ(lamps("M", 1, 3), "010") << "held: one turn";
  // A frame runs with the key up so that the next press counts as a new push and not as the same
  // hold.
  keyUp("right shift");
  frames(1);
  keyDown("right shift");
  frames(1);
  EXPECT_EQ(lamps("M", 1, 3), "001") << "pushed again: the next turn";
}

TEST_F(LetterModeTest, TheWordIsCountedInLettersAndAShortWordShowsNothingForTheMissingOnes) {
  // The capture has to exist before open to see what is logged while the table loads. It spans
  // both tables, so the check that no word fault was logged must come before the second one.
  pl::test::LogCapture log;
  openLetters("ÄÖÜ");
  hit("R2");
  EXPECT_EQ(lcd(), letters("ÄÖÜ", "001")) << "letters, not bytes";
  EXPECT_FALSE(log.contains("letter word"));

  openLetters("AB");
  hit("R0");
  EXPECT_EQ(lcd(), letters("AB", "10")) << "the third lane has no letter";
  EXPECT_TRUE(log.contains("Mission_Txt slot 11 (the letter word) has 2 letters for 3 lanes"));
}

// The letter mode walks one lamp per rollover; fewer lamps are a fault of the scene, never a read past the list.
TEST_F(LetterModeTest, FewerLampsThanLanesAreALoggedFault) {
  pl::test::LogCapture log;
  openLetters("ABC", 1);
  hit("R2");
  EXPECT_EQ(mission().Step, 0) << "lamp 2 does not exist: the lane reads as lit and does not count";
  // Lane 0 has the only lamp, and it is dark, so this pass counts: 0 to 1.
  hit("R0");
  EXPECT_EQ(mission().Step, 1);
  tap("right shift");
  EXPECT_TRUE(log.contains("Mission_Start on 'M': obj_Grp_1_Leds asks for lamp 2 but the mission has 1 lamps"));
}

TEST_F(MissionPartsTest, GroupTwoRolloversInOrderAndTheirLampsAtPhaseTwoStart) {
  auto a = devicesOf("A", "Bumper_js", {1});
  auto r = devicesOf("R", "Rollovers", {4, 5});
  open({{.g1 = {"Bumper", namesOf(a), 0},
         .g2 = {"Rollover", namesOf(r), 2},
         .fields =
             std::string(kQuiet) + R"(, "HowManyTime_Gpr1": 1, "HowManyTime_Gpr2": 3, "Rollover_Order_Grp_2": true)"}},
       joined(a, r));
  // Phase 2 starts at Step 1 + 1 = 2, and the position within group 2 counts from there: 2 - 2 = 0
  // expects R0, so the R1 that follows is ignored. After R0 and R1 the position is 2, and 2 mod 2
  // = 0 lights the first lamp again.
  hit("A0");
  EXPECT_EQ(lamps("M", 2, 2), "10") << "in order the first group-2 lamp lights at phase-2 start";
  hit("R1");
  EXPECT_EQ(mission().Step, 2);
  hit("R0");
  EXPECT_EQ(lamps("M", 2, 2), "01");
  hit("R1");
  EXPECT_EQ(lamps("M", 2, 2), "10") << "cyclic";
  EXPECT_EQ(lcd(), "T-M\nMore x 1");
  hit("R0");
  EXPECT_EQ(mission().timesCompleted(), 1);
}

TEST_F(MissionPartsTest, JackpotsOfAMultiballMissionPayEveryValidPassAndNeverMoveTheStep) {
  struct Case {
    const char* mode;
    std::vector<const char*> passes;
    int jackpots;
  };
  // Without order all three passes pay, 3 x 700 = 2100. That is one pass more than
  // HowManyTime_Gpr2 asks for, and still the mission does not complete. In order, two of the four
  // passes pay, 1400.
  const Case cases[] = {{"Rollover_No_Order_Grp_2", {"R0", "R1", "R1"}, 3},
                        {"Rollover_Order_Grp_2", {"R1", "R0", "R0", "R1"}, 2}};
  for (const Case& c : cases) {
    auto a = devicesOf("A", "Bumper_js", {1});
    auto r = devicesOf("R", "Rollovers", {4, 5});
    open({{.g1 = {"Bumper", namesOf(a), 0},
           .g2 = {"Rollover", namesOf(r), 2},
           .fields = std::string(kQuiet) + R"(, "HowManyTime_Gpr1": 1, "HowManyTime_Gpr2": 2, "multiBall": true,
             "JackpotPoints": 700, ")" +
                     c.mode + R"(": true)"}},
         joined(a, r));
    hit("A0");
    EXPECT_EQ(lamps("M", 2, 2), std::string(c.mode) == "Rollover_No_Order_Grp_2" ? "11" : "10") << c.mode;
    // Read after phase 2 has started, so that only the passes enter the difference.
    const int before = manager().player_Score;
    for (const char* p : c.passes) hit(p);
    EXPECT_EQ(manager().player_Score, before + 700 * c.jackpots) << c.mode;
    EXPECT_EQ(lcd(), "T-M\nJackpot : 700") << c.mode;
    EXPECT_EQ(mission().Step, 2) << c.mode << ": jackpots never move the step";
    EXPECT_EQ(mission().timesCompleted(), 0) << c.mode;
  }
}

// ---------------------------------------------------------------- the skillshot device

TEST_F(MissionPartsTest, AnArmedSkillshotIsMadeByItsDeviceWhenItCountsForGroupOne) {
  auto r = devicesOf("R", "Rollovers", {1, 2});
  open({{.g1 = {"Rollover", namesOf(r), 2},
         .g2 = {"", {}, 0},
         .fields = std::string(kQuiet) + R"(, "Rollover_No_Order_Grp_1": true, "HowManyTime_Gpr1": 3,
           "b_SkillShot": true, "Skillshot_Target_num": 2, "Skillshot_Points": 5000)"}},
       r);
  EXPECT_EQ(manager().obj_Skillshot_Mission.get(), &object("M"));
  EXPECT_TRUE(mission().b_Mission_SkillShot) << "the game start armed it";
  const int before = manager().player_Score;
  // Skillshot_Target_num goes by the device's number, not its name: R0 has number 1 and R1 has
  // number 2. hit sends only the report, so a rollover's own points do not enter the score.
  hit("R0");
  EXPECT_EQ(manager().player_Score, before);
  hit("R1");
  EXPECT_EQ(manager().player_Score, before + 5000);
  EXPECT_EQ(lcd(), "Skillshot Complete");
  EXPECT_FALSE(mission().b_Mission_SkillShot);
  EXPECT_EQ(mission().Step, 2) << "the hit counts for group 1 as well";
}

TEST_F(MissionPartsTest, AStrongLaunchStartsTheSkillshotCountdownOnceAndItsEndLosesTheSkillshot) {
  auto r = devicesOf("R", "Rollovers", {1, 2});
  open({{.g1 = {"Rollover", namesOf(r), 2},
         .g2 = {"", {}, 0},
         .fields = std::string(kQuiet) + R"(, "Rollover_No_Order_Grp_1": true, "HowManyTime_Gpr1": 3,
           "b_SkillShot": true, "Skillshot_Target_num": 2, "SkillshotDuration": 3)"}},
       r);
  // The message is sent by hand, so the countdown can be tested without a plunger or a moving
  // ball.
  object("M").send("Skillshot_Mission");
  EXPECT_TRUE(mission().b_SkillShot_Timer);
  stepSeconds(1.5);
  object("M").send("Skillshot_Mission");
  EXPECT_NEAR(mission().missionTimer, 1.5, 0.05) << "a second launch does not restart it";
  EXPECT_EQ(timerLine(), "2");
  // 1.5 + 1.6 = 3.1 seconds in all, just past the SkillshotDuration of 3. Had the second launch
  // restarted the countdown, 1.4 seconds would still be left.
  stepSeconds(1.6);
  EXPECT_FALSE(mission().b_Mission_SkillShot);
  EXPECT_EQ(lcd(), "Skillshot Fail");
  EXPECT_EQ(timerLine(), "");
  const int before = manager().player_Score;
  hit("R1");
  EXPECT_EQ(manager().player_Score, before) << "a lost skillshot is not made later";
  EXPECT_EQ(mission().Step, 1);
}

// ---------------------------------------------------------------- data the handlers cannot use

TEST_F(MissionPartsTest, DevicesWithoutTheirComponentAndEmptyOrderedGroupsAreLoggedFaults) {
  pl::test::LogCapture log;
  // The group is flagged Target while its one device is a bumper, so the search for its Target
  // component finds nothing. The entry is logged, and a hit on it leaves Step at 0.
  auto a = devicesOf("A", "Bumper_js", {1});
  open({{.g1 = {"Target", namesOf(a), 1},
         .g2 = {"", {}, 0},
         .fields = std::string(kQuiet) + R"(, "Target_No_Order_Grp_1": false, "Target_Order_Grp_1": true)"}},
       a);
  EXPECT_TRUE(log.contains("Mission_Start on 'M': obj_Grp_1 entry 0 is 'A0', which has no Target"));
  hit("A0");
  EXPECT_EQ(mission().Step, 0);

  // An ordered group asks for its device at position 0 even when the list is empty. The missing
  // device is logged, and lamp 0 lights all the same.
  open({{.g1 = {"Target", {}, 1},
         .g2 = {"", {}, 0},
         .fields = std::string(kQuiet) + R"(, "Target_No_Order_Grp_1": false, "Target_Order_Grp_1": true)"}},
       {});
  EXPECT_TRUE(log.contains("Mission_Start on 'M': obj_Grp_1 asks for device 0 but the group has 0 devices"));
  EXPECT_EQ(lamps("M", 1, 1), "1");
}

}  // namespace
