// The mission engine on small tables: the two phases in one hit report, the
// time limit and its countdown, the rewards and their texts, resets after a
// lost ball, the mission multiball, LCD animations and the hooks of the game
// manager, the input bindings and the LCD animations that reach missions.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "devices/Target.h"
#include "game/Anim_On_LCD.h"
#include "missions/MissionIndex.h"
#include "missions/Pause_Mission.h"
#include "mission_fixture.h"

namespace {

using pl::engine::Object;
using pl::test::devicesOf;
using pl::test::DeviceSpec;
using pl::test::MissionSpec;
using pl::test::namesOf;

using pl::test::kQuiet;

// Plays missions on generated tables and reads the outcome from the mission's counters, the lamps,
// the LCD texts and the game manager's score. A test describes missions and devices, opens the
// table, sends hits by device name and checks the state after each hit. `Step` is the thread
// through most tests: it counts group-1 hits, gains one more when phase 2 starts, then counts
// group-2 hits, and returns to 0 when the mission completes or is reset. The countdown tests add a
// fixture that opens a mission with a ten-second limit.
class MissionEngineTest : public pl::test::MissionFixture {};

// Three drop targets in any order, then two in order; the mission's progress lamps.
TEST_F(MissionEngineTest, TargetMissionRunsBothPhasesAndPaysItsPointsOnTheLastHit) {
  // Targets A0 to A2 form group 1 and B0, B1 group 2. The number after each name list in the spec
  // is the group's lamp count, which the `lamps` strings show as one digit per lamp.
  auto a = devicesOf("A", "Target", {1, 2, 3});
  auto b = devicesOf("B", "Target", {4, 5});
  std::vector<DeviceSpec> devices = a;
  devices.insert(devices.end(), b.begin(), b.end());
  MissionSpec m{.g1 = {"Target", namesOf(a), 3},
                .g2 = {"Target", namesOf(b), 2},
                .fields = std::string(kQuiet) + R"(, "Target_No_Order_Grp_2": false, "Target_Order_Grp_2": true,
                          "Points": 5000)",
                .progressLamps = true};
  open({m}, devices);
  Mission_Start& ms = mission();

  EXPECT_EQ(ms.HowManyTime_Gpr1, 3) << "a target group counts its targets";
  EXPECT_EQ(ms.HowManyTime_Gpr2, 2);
  EXPECT_TRUE(up("A0") && up("A1") && up("A2")) << "game start raises every group-1 target";
  EXPECT_FALSE(up("B0") || up("B1")) << "... and lowers group 2";
  EXPECT_EQ(lamps("M", 1, 3), "111");
  EXPECT_EQ(lamps("M", 2, 2), "00");
  EXPECT_TRUE(lit("M_Part1"));
  EXPECT_FALSE(lit("M_Run"));

  hit("A1");
  EXPECT_EQ(ms.Step, 1);
  EXPECT_EQ(lamps("M", 1, 3), "101");
  // The LCD gives the hits still missing: 3 wanted, 1 made, 2 left.
  EXPECT_EQ(lcd(), "T-M\nMore x 2");
  hit("A1");
  EXPECT_EQ(ms.Step, 1) << "a target that is down does not count again";
  hit("B0");
  EXPECT_EQ(ms.Step, 1) << "a group-2 target does not count in phase 1";

  hit("A0");
  hit("A2");
  // Three hits bring Step to 3 and the start of phase 2 adds one. The two group-2 hits are counted
  // from this 4 on.
  EXPECT_EQ(ms.Step, 4) << "the last group-1 hit starts phase 2 in the same report";
  EXPECT_EQ(lcd(), "T-M\nMission Start");
  EXPECT_EQ(lamps("M", 1, 3), "000");
  EXPECT_FALSE(lit("M_Part1"));
  EXPECT_TRUE(lit("M_Run"));
  EXPECT_TRUE(up("B0")) << "in order: only the first group-2 target stands";
  EXPECT_FALSE(up("B1"));
  EXPECT_EQ(lamps("M", 2, 2), "10");
  EXPECT_EQ(ms.timesStarted(), 1);

  hit("B1");
  EXPECT_EQ(ms.Step, 4) << "the second target waits for the first";
  hit("B0");
  EXPECT_EQ(lamps("M", 2, 2), "01");
  EXPECT_TRUE(up("B1"));
  EXPECT_EQ(lcd(), "T-M\nMore x 1");

  // Taken just before the last hit, so the exact difference of 5000 shows that the points are paid
  // once and that the hit itself adds nothing here.
  const int before = manager().player_Score;
  hit("B1");
  EXPECT_EQ(manager().player_Score, before + 5000);
  EXPECT_EQ(lcd(), "T-M\n<size= 20>Mission Complete\n5000 Points</size>");
  EXPECT_TRUE(lit("M_Done"));
  EXPECT_FALSE(lit("M_Run"));
  EXPECT_EQ(ms.timesCompleted(), 1);
  // ... and the mission starts again from group 1.
  EXPECT_EQ(ms.Step, 0);
  EXPECT_TRUE(up("A0") && up("A1") && up("A2"));
  EXPECT_EQ(lamps("M", 1, 3), "111");
  EXPECT_TRUE(lit("M_Part1"));

  // The mission-complete lamp stays lit until the next game.
  manager().F_InsertCoin_GameStart();
  EXPECT_FALSE(lit("M_Done"));
}

TEST_F(MissionEngineTest, InOrderGroupOneRaisesEachNextTargetAndLightsItsLamp) {
  // One target stands at a time: the lamps go from 100 to 010 as A0 falls and A1 rises. Group 2
  // has a type but no devices, so it asks for 0 hits and the third hit completes the mission.
  auto a = devicesOf("A", "Target", {1, 2, 3});
  open({{.g1 = {"Target", namesOf(a), 3},
         .g2 = {"Target", {}, 0},
         .fields = std::string(kQuiet) + R"(, "Target_No_Order_Grp_1": false, "Target_Order_Grp_1": true)"}},
       a);
  EXPECT_TRUE(up("A0"));
  EXPECT_FALSE(up("A1") || up("A2"));
  EXPECT_EQ(lamps("M", 1, 3), "100");
  hit("A1");
  EXPECT_EQ(mission().Step, 0) << "a target lying down cannot be hit";
  hit("A0");
  EXPECT_EQ(lamps("M", 1, 3), "010");
  EXPECT_TRUE(up("A1"));
  hit("A1");
  hit("A2");
  EXPECT_EQ(mission().timesCompleted(), 1) << "an empty target group 2 completes with group 1";
}

// When group 2 is empty, or asks for no hits, the mission completes on the hit that finishes group 1.
TEST_F(MissionEngineTest, WhatGroupTwoAsksDecidesWhenTheMissionCompletes) {
  struct Case {
    const char* why;
    std::string g2Type;
    bool g2Devices;
    std::string fields;
    bool completes;
    int stepAfter;
  };
  // A completed mission is back at Step 0. In the last row the two group-1 hits leave Step at 2:
  // the extra step that marks the start of phase 2 is never added, and no later hit moves the
  // mission on.
  const Case cases[] = {
      {"no group-2 type and no group-2 devices", "", false, "", true, 0},
      {"no type, no devices, an explicit count of 0", "", false, R"(, "HowManyTime_Gpr2": 0)", true, 0},
      {"an empty target group 2 counts 0 targets", "Target", false, "", true, 0},
      {"group-2 devices without a type never complete", "", true, R"(, "HowManyTime_Gpr2": 2)", false, 2},
  };
  for (const Case& c : cases) {
    auto a = devicesOf("A", "Target", {1, 2});
    auto b = devicesOf("B", "Target", {3});
    std::vector<DeviceSpec> devices = a;
    devices.insert(devices.end(), b.begin(), b.end());
    // Target B0 is on the table in every row; `g2Devices` only decides whether the mission lists
    // it in group 2.
    open({{.g1 = {"Target", namesOf(a), 2},
           .g2 = {c.g2Type, c.g2Devices ? namesOf(b) : std::vector<std::string>{}, 0},
           .fields = std::string(kQuiet) + c.fields}},
         devices);
    hit("A0");
    hit("A1");
    EXPECT_EQ(mission().timesCompleted(), c.completes ? 1 : 0) << c.why;
    EXPECT_EQ(mission().Step, c.stepAfter) << c.why;
    if (c.completes) {
      // 20000 is what a mission pays here when its fields give no "Points".
      EXPECT_EQ(lcd(), "T-M\n<size= 20>Mission Complete\n20000 Points</size>") << c.why;
    }
    // A further hit on B0 must change nothing: it neither completes the stuck mission nor counts a
    // second completion for the others.
    hit("B0");
    EXPECT_EQ(mission().timesCompleted(), c.completes ? 1 : 0) << c.why;
  }
}

// One report runs the group-1, phase-2 and group-2 handlers in that order: a
// device of both groups that finishes group 1 also counts in group 2.
TEST_F(MissionEngineTest, TheHitThatFinishesGroupOneAlsoCountsInGroupTwo) {
  // "Both" is the whole of group 1 and also the first device of group 2, so a single report can
  // pass through every handler.
  std::vector<DeviceSpec> devices = {{"Both", "Target", 1, {"M"}}, {"Other", "Target", 2, {"M"}}};
  open({{.g1 = {"Target", {"Both"}, 1}, .g2 = {"Target", {"Both", "Other"}, 2}, .fields = kQuiet}}, devices);
  hit("Both");
  EXPECT_EQ(mission().Step, 3) << "phase 2 started (2) and the same target counted in group 2 (3)";
  // The first group-2 lamp is already out, because the same hit that started phase 2 put "Both"
  // down as counted; only "Other" is still wanted.
  EXPECT_EQ(lamps("M", 2, 2), "01");
  hit("Other");
  EXPECT_EQ(mission().timesCompleted(), 1);
}

TEST_F(MissionEngineTest, TwoMissionsThatShareADeviceBothCountIt) {
  // The fourth field lists the missions a device reports to. "Shared" names both and "Own" only N,
  // so one hit finishes M but leaves N at one of two.
  std::vector<DeviceSpec> devices = {{"Shared", "Target", 1, {"M", "N"}}, {"Own", "Target", 2, {"N"}}};
  // Pause mode is off in both missions, so neither can suspend the other and the result depends on
  // the shared report alone.
  open({{.name = "M",
         .index = 1,
         .g1 = {"Target", {"Shared"}, 0},
         .g2 = {"", {}, 0},
         .fields = std::string(kQuiet) + R"(, "b_PauseMissionMode": false)"},
        {.name = "N",
         .index = 2,
         .g1 = {"Target", {"Shared", "Own"}, 0},
         .g2 = {"", {}, 0},
         .fields = std::string(kQuiet) + R"(, "b_PauseMissionMode": false)"}},
       devices);
  hit("Shared");
  EXPECT_EQ(mission("M").timesCompleted(), 1);
  EXPECT_EQ(mission("N").Step, 1);
}

// ---------------------------------------------------------------- time limit

class CountdownTest : public MissionEngineTest {
 protected:
  // Group 1 has a single target, so one hit on A0 starts the timed phase; two targets in group 2
  // leave room for a valid hit that does not complete the mission. `timerFields` chooses the kind
  // of timer and must begin with a comma, as it is appended to the other JSON fields.
  void openTimed(const std::string& timerFields) {
    auto a = devicesOf("A", "Target", {1});
    auto b = devicesOf("B", "Target", {2, 3});
    std::vector<DeviceSpec> devices = a;
    devices.insert(devices.end(), b.begin(), b.end());
    open({{.g1 = {"Target", namesOf(a), 1},
           .g2 = {"Target", namesOf(b), 2},
           .fields = std::string(kQuiet) + R"(, "Mission_Time": 10)" + timerFields}},
         devices);
  }
};

TEST_F(CountdownTest, TenSecondsShowTenDownToOneThenTheFailureAndAClearedTimerLine) {
  openTimed(R"(, "b_Mission_Timer": true)");
  hit("A0");
  ASSERT_TRUE(mission().b_MissionTimer);
  std::vector<std::string> shown;
  // The bound of 660 frames is one second more than the limit, so a timer that never ends fails
  // the comparison instead of hanging the test.
  for (int f = 0; f < 11 * 60 && mission().b_MissionTimer; ++f) {
    frames(1);
    // Only changes are recorded, so a number that is skipped or comes back shows up as a
    // difference in the list. The line is read after the frame, which is how the cleared text of
    // the final frame still gets in.
    if (shown.empty() || shown.back() != timerLine()) shown.push_back(timerLine());
  }
  // From 0.5 s left the line shows 0 (halves go to the even neighbour); the reset clears it.
  const std::vector<std::string> expected = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0", ""};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(lcd(), "T-M\nMission Failed");
  EXPECT_EQ(mission().timesFailed(), 1);
  EXPECT_EQ(mission().Step, 0);
  EXPECT_FALSE(up("B0")) << "the reset lowers group 2 again";
}

TEST_F(CountdownTest, TheShownNumberRoundsHalvesToEvenAndIsWrittenOnlyWhenItChanges) {
  // Without a timer field the mission starts no countdown by itself; the test starts it directly
  // and then sets its values by hand.
  openTimed("");
  Mission_Start& ms = mission();
  // A value that the next frame brings to exactly `half`.
  auto before = [](float half) {
    // Adding the frame time in floats can miss by a rounding error, and a value slightly off the
    // half would round the ordinary way and prove nothing. The loops move v by one representable
    // float at a time until subtracting a frame gives `half` exactly; for 2.5 that is a value near
    // 2.5167.
    float v = half + kFrame;
    while (v - kFrame > half) v = std::nextafter(v, 0.0f);
    while (v - kFrame < half) v = std::nextafter(v, 100.0f);
    return v;
  };
  // The two halves tell the rounding rules apart: rounding up would show 3 and 4, rounding down 2
  // and 3, while rounding to even shows 2 and 4.
  for (const auto& [half, shown] : {std::pair{2.5f, "2"}, std::pair{3.5f, "4"}}) {
    ms.MissionTimer(5);
    // 0 differs from both expected numbers, so the line must be written in the next frame.
    ms.lastTimerValue = 0;
    ms.missionTimer = before(half);
    frames(1);
    // Guards the premise: the comparison of the text means something only if the timer stands
    // exactly on the half.
    ASSERT_EQ(ms.missionTimer, half);
    EXPECT_EQ(timerLine(), shown) << half;
  }
  // The same whole number is not written again.
  ms.missionTimer = 3.2f;
  // After one frame 3.2 is about 3.18 and still rounds to 3, the number stored as last shown. The
  // "x" put on the line by hand would be overwritten by any new write, so its survival proves
  // there was none.
  ms.lastTimerValue = 3;
  manager().Add_Info_To_Timer("x");
  frames(1);
  EXPECT_EQ(timerLine(), "x");
}

TEST_F(CountdownTest, AMultiTimerRestartsWithEveryValidHitAndAPausedMissionStandsStill) {
  openTimed(R"(, "b_Mission_Multi_Timer": true)");
  hit("A0");
  stepSeconds(6);
  // 10 seconds less the 6 played leave 4; the tolerance covers the summed frame times.
  EXPECT_NEAR(mission().missionTimer, 4, 0.05);
  hit("B0");
  // No frame runs between the hit and this check, so the restarted timer can be compared exactly.
  EXPECT_EQ(mission().missionTimer, 10.0f) << "a valid group-2 hit restarts the time limit";
  hit("B0");
  frames(1);
  EXPECT_LT(mission().missionTimer, 10.0f) << "the same target again is no valid hit";

  // `Pause_Game` toggles: this call stops the game and the second one below resumes it.
  manager().Pause_Game();
  const float left = mission().missionTimer;
  stepSeconds(3);
  EXPECT_EQ(mission().missionTimer, left) << "the game pause stops the countdown";
  hit("B1");
  // Step 3 is one hit on A0, one for the start of phase 2 and one hit on B0. B1 would have
  // completed the mission, and it does so once the game runs again.
  EXPECT_EQ(mission().Step, 3) << "... and hit reports";
  manager().Pause_Game();
  hit("B1");
  EXPECT_EQ(mission().timesCompleted(), 1);
}

// ---------------------------------------------------------------- rewards

TEST_F(MissionEngineTest, EachRewardIsPaidBeforeItsCompletionText) {
  // `text` is both the expected LCD line and the key for the checks below, which derive from it
  // what each reward should have changed.
  struct Case {
    std::string fields;
    bool atTen;  // the multiplier stands at 10 when the mission completes
    std::string text;
    int extraScore;
  };
  // Rows with two or more rewards set show the order of precedence: extra ball, ball saver,
  // multiplier, kickback, and plain points when none is set. Only the first is granted; in the
  // second row the ball saver starts and the multiplier stays at 1.
  const Case cases[] = {
      {R"(, "ExtraBall": true, "BallSaver": true)", false, "Extra Ball", 0},
      {R"(, "BallSaver": true, "BallSaverDuration": 7, "Multiplier": true)", false, "Ball Saver", 0},
      {R"(, "Multiplier": true, "KickBack": true)", false, "Multiplier x2", 0},
      {R"(, "Multiplier": true)", true, "Super Bonus 1000000", 1000000},
      {R"(, "KickBack": true)", false, "Kickback open", 0},
      {"", false, "20000 Points", 0},
  };
  for (const Case& c : cases) {
    // The door is a target that belongs to no mission: standing means the kickback is closed,
    // lying down means it is open.
    std::vector<DeviceSpec> devices = {{"A0", "Target", 1, {"M"}}, {"Door", "Target", 9, {}}};
    open({{.g1 = {"Target", {"A0"}, 0},
           .g2 = {"", {}, 0},
           .fields = std::string(kQuiet) + R"(, "obj_Door_Kickback": ["Door"], "obj_Led_Kickback": ["DoorLamp"])" +
                     c.fields}},
         devices, "," + pl::test::lampObject("DoorLamp"));
    // Set after `open`, since the new game begins with the multiplier at 1.
    if (c.atTen) manager().multiplier = 10;
    EXPECT_TRUE(up("Door")) << "a game start closes the kickback";
    const int before = manager().player_Score;
    hit("A0");
    EXPECT_EQ(lcd(), "T-M\n<size= 20>Mission Complete\n" + c.text + "</size>") << c.text;
    // The mission's 20000 points come with every reward. The super bonus is added on top, 1020000
    // in all, and neither sum is scaled by the multiplier of 10.
    EXPECT_EQ(manager().player_Score, before + 20000 + c.extraScore) << c.text;
    EXPECT_EQ(manager().b_ExtraBall, c.text == "Extra Ball") << c.text;
    EXPECT_EQ(manager().b_Ball_Saver, c.text == "Ball Saver") << c.text;
    if (c.text == "Ball Saver") {
      EXPECT_EQ(manager().Timer_Ball_Saver, 7.0f);
    }
    // A multiplier step goes from 1 to 2, but from 10 it still moves on to 12 besides paying the
    // super bonus.
    EXPECT_EQ(manager().multiplier, c.text == "Multiplier x2" ? 2 : c.atTen ? 12 : 1) << c.text;
    EXPECT_EQ(up("Door"), c.text != "Kickback open") << c.text;
    EXPECT_EQ(lit("DoorLamp"), c.text == "Kickback open") << c.text;
  }
}

TEST_F(MissionEngineTest, ARandomBonusDrawsOneToFourAndAlwaysAddsThePointsOnce) {
  // "ExtraBall" is set as well to show that the draw overrules it: an extra ball is given only
  // when the draw is 1.
  open({{.g1 = {"Target", {"A0"}, 0},
         .g2 = {"", {}, 0},
         .fields = std::string(kQuiet) + R"(, "Random_Bonus": true, "ExtraBall": true, "Points": 100)"}},
       {{"A0", "Target", 1, {"M"}}});
  // Indexed by the draw itself; slot 0 is a filler because draws start at 1.
  const char* prizes[] = {"", "Extra Ball", "Ball Saver", "Multiplier x", "100 Points"};
  std::set<int> drawn;
  for (int i = 0; i < 60; ++i) {
    // Prizes outlast the completion, so each round clears them first. Otherwise a ball saver from
    // an earlier draw would still be on, and a second multiplier prize would go beyond the 2
    // expected.
    manager().F_Mode_Ball_Saver_Off();
    manager().b_ExtraBall = false;
    manager().multiplier = 1;
    const int before = manager().player_Score;
    hit("A0");
    const int r = mission().tmp_random;
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 4) << "the draw excludes 5";
    drawn.insert(r);
    EXPECT_EQ(manager().player_Score, before + 100) << "the points once, whichever prize";
    std::string prize = prizes[r];
    // The multiplier text is followed by the value reached, which is 2 because the round started
    // at 1.
    if (r == 3) prize += "2";
    EXPECT_EQ(lcd(), "T-M\n<size= 20>Mission Complete\nRandom Bonus\n" + prize + "</size>");
    EXPECT_EQ(manager().b_ExtraBall, r == 1);
    EXPECT_EQ(manager().b_Ball_Saver, r == 2);
    EXPECT_EQ(manager().multiplier, r == 3 ? 2 : 1);
    stepSeconds(0.1);
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(MissionEngineTest, ARandomMultiplierAtTenPaysTheSuperBonusAndNamesIt) {
  open({{.g1 = {"Target", {"A0"}, 0}, .g2 = {"", {}, 0}, .fields = std::string(kQuiet) + R"(, "Random_Bonus": true)"}},
       {{"A0", "Target", 1, {"M"}}});
  // The draw is known only after the hit, so the multiplier is put back to 10 before each try. The
  // loop stops at the first draw of 3, leaving that round's multiplier and LCD text to be checked.
  for (int i = 0; i < 40 && mission().tmp_random != 3; ++i) {
    manager().multiplier = 10;
    hit("A0");
  }
  ASSERT_EQ(mission().tmp_random, 3);
  EXPECT_EQ(manager().multiplier, 12);
  EXPECT_EQ(lcd(), "T-M\n<size= 20>Mission Complete\nRandom Bonus\nSuper Bonus1000000</size>");
}

// Texts a designer's array lacks, or leaves empty, are not shown.
TEST_F(MissionEngineTest, ShortOrEmptyTextSlotsShowNothing) {
  struct Case {
    const char* texts;
    const char* reward;
    const char* afterFirstHit;
    const char* afterCompletion;
  };
  // Slot 0 is the completion text, 2 the multiplier text and 4 the text before the remaining hits.
  // In the first row the array is too short for the points text, so the completion shows nothing
  // and "Go 0" from the last hit remains. In the third row both needed slots are empty, and the
  // LCD keeps showing the score, 0 and then 20000.
  const Case cases[] = {
      {R"(["Done", "Lost", "Mult x", "Super", "Go "])", "", "T-M\nGo 1", "T-M\nGo 0"},
      {R"(["Done", "Lost", "Mult x", "Super", "Go "])", R"(, "Multiplier": true)", "T-M\nGo 1",
       "T-M\n<size= 20>Done\nMult x2</size>"},
      {R"(["Done", "Lost", "", "Super", ""])", R"(, "Multiplier": true)", "S:0", "S:20000"},
  };
  for (const Case& c : cases) {
    auto a = devicesOf("A", "Target", {1, 2});
    open({{.g1 = {"Target", namesOf(a), 0},
           .g2 = {"", {}, 0},
           .fields = std::string(kQuiet) + R"(, "Mission_Txt": )" + c.texts + c.reward}},
         a);
    hit("A0");
    EXPECT_EQ(lcd(), c.afterFirstHit) << c.texts << c.reward;
    hit("A1");
    EXPECT_EQ(mission().timesCompleted(), 1);
    EXPECT_EQ(lcd(), c.afterCompletion) << c.texts << c.reward;
  }
}

// ---------------------------------------------------------------- resets

TEST_F(MissionEngineTest, ALostBallKeepsPhaseOneProgressUnlessTheMissionIsPastItsFirstGroup) {
  auto a = devicesOf("A", "Target", {1, 2, 3});
  auto b = devicesOf("B", "Target", {4});
  std::vector<DeviceSpec> devices = a;
  devices.insert(devices.end(), b.begin(), b.end());
  open({{.g1 = {"Target", namesOf(a), 3},
         .g2 = {"Target", namesOf(b), 1},
         .fields = std::string(kQuiet) + R"(, "InitMissionWhenBallLost": false)"}},
       devices);
  // Hands the ball in play to the manager as lost, then runs 8 seconds so that the change to the
  // next ball is over before the checks.
  auto drain = [&] {
    manager().gamePlay(scene().findWithTag("Ball"));
    stepSeconds(8);
  };
  hit("A0");
  hit("A1");
  drain();
  ASSERT_EQ(manager().Ball_num, 1);
  // Two hits of three keep Step within the group-1 count. The third hit takes it to 4, past the
  // three devices, and from there the next lost ball resets the mission.
  EXPECT_EQ(mission().Step, 2) << "phase-1 progress stays";
  EXPECT_EQ(lamps("M", 1, 3), "001");
  hit("A2");
  ASSERT_EQ(mission().Step, 4);
  drain();
  EXPECT_EQ(mission().Step, 0) << "a mission in phase 2 (Step past the group-1 devices) is reset";
  EXPECT_EQ(lamps("M", 1, 3), "111");
}

// ---------------------------------------------------------------- hooks of other components

TEST_F(MissionEngineTest, TheManagerPausesEveryMissionButTheRunningOneByItsNumber) {
  // N0 reports to both N and Twin, so a single hit later compares a paused mission with a running
  // one. Twin has the same mission number as M, which is what spares it from the pause.
  std::vector<DeviceSpec> devices = {{"A0", "Target", 1, {"M"}},
                                     {"A1", "Target", 2, {"M"}},
                                     {"N0", "Target", 5, {"N", "Twin"}},
                                     {"T1", "Target", 6, {"Twin"}}};
  open({{.name = "M", .index = 1, .g1 = {"Target", {"A0"}, 0}, .g2 = {"Target", {"A1"}, 0}, .fields = kQuiet},
        {.name = "N", .index = 2, .g1 = {"Target", {"N0"}, 1}, .g2 = {"", {}, 0}, .fields = kQuiet},
        {.name = "Twin", .index = 1, .g1 = {"Target", {"N0", "T1"}, 1}, .g2 = {"", {}, 0}, .fields = kQuiet}},
       devices);
  EXPECT_EQ(manager().Missions_Index, (std::vector<int>{1, 2, 1})) << "the numbers come from MissionIndex";
  // A0 is all of M's group 1, so this hit starts M's phase 2 and with it the pause of the others.
  hit("A0");
  EXPECT_FALSE(mission("M").b_Pause) << "the mission that asked keeps running";
  EXPECT_TRUE(mission("N").b_Pause);
  EXPECT_FALSE(mission("Twin").b_Pause) << "a mission with the same number is kept too";
  EXPECT_FALSE(lit("N_L1_0"));
  hit("N0");
  EXPECT_EQ(mission("N").Step, 0) << "a paused mission ignores hits";
  EXPECT_EQ(mission("Twin").Step, 1);
  // A1 is M's last target; completing M lifts the pause and N's group-1 lamp comes back on.
  hit("A1");
  EXPECT_FALSE(mission("N").b_Pause) << "completion resumes every mission";
  EXPECT_TRUE(lit("N_L1_0"));
}

TEST_F(MissionEngineTest, TheEndOfTheMissionMultiballReachesTheMissionThatAskedForIt) {
  std::vector<DeviceSpec> devices = {{"A0", "Target", 1, {"M"}}, {"B0", "Target", 2, {"M"}}};
  // The unusual number 7 makes it visible that the manager remembers this mission's own number.
  open({{.index = 7,
         .g1 = {"Target", {"A0"}, 1},
         .g2 = {"Target", {"B0"}, 1},
         .fields = std::string(kQuiet) + R"(, "multiBall": true, "numberOfBall": 2)",
         .progressLamps = true}},
       devices);
  hit("A0");
  EXPECT_EQ(manager().tmp_index_Info, 7);
  EXPECT_TRUE(manager().TimeToWaitBeforeMultiBallStart);
  // Lets the multiball start and its balls arrive before counting: the ball in play and the 2 of
  // "numberOfBall" make 3.
  stepSeconds(3.2 + 2.5);
  ASSERT_EQ(static_cast<int>(scene().findAllWithTag("Ball").size()), 3);
  ASSERT_TRUE(manager().Mission_Multi_Ball_Ended);
  EXPECT_EQ(mission().Step, 2) << "phase 2 runs through the multiball";
  // The first loss leaves two balls, still a multiball; the second leaves one and ends it.
  manager().gamePlay(scene().findWithTag("Ball"));
  EXPECT_EQ(mission().Step, 2);
  manager().gamePlay(scene().findWithTag("Ball"));
  EXPECT_EQ(mission().Step, 0) << "back to one ball: the mission ends";
  EXPECT_EQ(lcd(), "T-M\nMission Failed");
  EXPECT_TRUE(lit("M_Done")) << "with its mission-complete lamp lit";
  // The end of a multiball counts as a completion although the LCD shows the failure text.
  EXPECT_EQ(mission().timesCompleted(), 1);
}

TEST_F(MissionEngineTest, EveryLcdAnimationCopyKnowsItsMissionAndCanFailIt) {
  // Only the start of phase 2 has an animation, entry 0 of the list; the other moments are set to
  // -1. One hit on A0 therefore brings up exactly one copy.
  const std::string tmpl = R"(, "obj_Anim_On_Led_Display": ["LcdAnim"], "LCD_AnimNumPart1": -1,
    "LCD_AnimNumPart2": 0, "LCD_AnimNumPart3": -1, "LCD_AnimNumComplete": -1, "LCD_AnimNumFail": -1)";
  std::vector<DeviceSpec> devices = {{"A0", "Target", 1, {"M"}}, {"B0", "Target", 2, {"M"}}};
  std::string json = pl::test::tableJson(
      {{.g1 = {"Target", {"A0"}, 0}, .g2 = {"Target", {"B0"}, 0}, .fields = std::string(kQuiet) + tmpl}}, devices);
  const std::string templates = R"("templates": {)";
  // Inserted right behind the opening brace with a trailing comma, so the generated table must
  // already have at least one template after it. The search relies on the exact spacing of the
  // key.
  json.insert(json.find(templates) + templates.size(),
              R"("LcdAnim": {"name": "LcdAnim", "tag": "Led_animation", "components": [{"type": "Anim_On_LCD"}]}, )");
  load(json, "Table_Test");
  frames(1);
  manager().F_InsertCoin_GameStart();
  stepSeconds(3.1);
  // Stands in for an animation already on the LCD; the tag is what marks it as one.
  Object& old = scene().createObject("Old");
  old.setTag("Led_animation");
  old.addComponent<Anim_On_LCD>();
  hit("A0");
  EXPECT_TRUE(old.destroyed()) << "a new LCD animation removes the one that is showing";
  std::vector<Object*> shown = scene().findAllWithTag("Led_animation");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->getComponent<Anim_On_LCD>()->obj_Manager.get(), &object("M"));
  // The copy passes the message on through `obj_Manager`, so the failure reaches M only because
  // that reference was set when the copy was made.
  shown[0]->send("Mission_End_Fail");
  EXPECT_EQ(mission().timesFailed(), 1);
  EXPECT_EQ(mission().Step, 0);
  EXPECT_EQ(lcd(), "T-M\nMission Failed");
}

TEST_F(MissionEngineTest, ButtonModeOfTheBindingsReachesEveryMission) {
  std::vector<DeviceSpec> devices = {{"A0", "Target", 1, {"M", "N"}}};
  std::string json = pl::test::tableJson({{.name = "M", .g1 = {"Target", {"A0"}, 0}, .g2 = {"", {}, 0}},
                                          {.name = "N", .index = 2, .g1 = {"Target", {"A0"}, 0}, .g2 = {"", {}, 0}}},
                                         devices);
  const std::string bindings = R"({"type": "Manager_Input_Setting"})";
  // The bare component is swapped for one with bindings before loading; the search text must match
  // the generator's output character for character.
  json.replace(json.find(bindings), bindings.size(),
               R"({"type": "Manager_Input_Setting", "_Input_GetButton": true, "Flipper_Left": "Left",
                   "Flipper_Right": "Right"})");
  load(json, "Table_Test");
  // One frame is enough for the bindings to reach the missions; no game has to be started.
  frames(1);
  EXPECT_TRUE(mission("M")._GetButton);
  EXPECT_TRUE(mission("N")._GetButton);
  EXPECT_EQ(mission("M").Input_name_Left, "Left") << "the lane change uses the flipper bindings";
  EXPECT_EQ(mission("M").Input_name_Right, "Right");
}

}  // namespace
