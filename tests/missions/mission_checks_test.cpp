// The scene checks of mission data: each broken limit is named with its
// object and field, and a sound mission gives no issue.

#include <string>
#include <vector>

#include "missions/mission_scene_checks.h"
#include "mission_fixture.h"

namespace {

using pl::test::devicesOf;
using pl::test::DeviceSpec;
using pl::test::MissionSpec;
using pl::test::namesOf;

// Turns mission and device specs into a small table, runs the mission scene check over it and
// compares the issues found as text. `issues` carries the whole path: specs become JSON, the JSON
// is loaded as a scene, and each reported issue is flattened to one line. The test of a sound
// mission demands an empty list. The other tests search the list through `mentions`, so further
// issues on the same table do not make them fail.
class MissionChecksTest : public pl::test::MissionFixture {
 protected:
  // The object name goes in front of the message, so an expected text may start with "M: " to pin
  // down the object, or quote a part of the message alone. `extra` goes into the table's JSON as
  // it stands and has to fit the syntax there.
  std::vector<std::string> issues(const std::vector<MissionSpec>& missions, const std::vector<DeviceSpec>& devices,
                                  const std::string& extra = "") {
    load(pl::test::tableJson(missions, devices, extra), "Table_Test");
    std::vector<pl::engine::SceneIssue> found;
    pl::missions::checkMissionScene(scene(), found);
    std::vector<std::string> out;
    for (const auto& i : found) out.push_back(i.object + ": " + i.message);
    return out;
  }
};

// Substring search over all lines; an empty list gives false, so a check that reports nothing
// fails its case.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(MissionChecksTest, ASoundMissionHasNoIssue) {
  // The device indexes run on across both groups (1, 2, then 3, 4), so no two devices of the
  // mission share a number.
  auto a = devicesOf("A", "Target", {1, 2});
  auto r = devicesOf("R", "Rollovers", {3, 4});
  std::vector<DeviceSpec> devices = a;
  devices.insert(devices.end(), r.begin(), r.end());
  const auto found = issues({{.g1 = {"Target", namesOf(a), 2},
                              .g2 = {"Rollover", namesOf(r), 2},
                              .fields = R"(, "Rollover_Order_Grp_2": true)"}},
                            devices);
  // `found.front()` is evaluated only when the assertion fails, and then the list has at least one
  // entry.
  EXPECT_TRUE(found.empty()) << found.front();
}

TEST_F(MissionChecksTest, EachBrokenLimitIsNamedWithItsObjectAndField) {
  struct Case {
    MissionSpec mission;
    std::vector<DeviceSpec> devices;
    std::string expected;
  };
  auto bumpers = devicesOf("B", "Bumper_js", {1});
  // Three lanes, L0 to L2, with indexes 1 to 3. The letter cases play this count against two
  // lamps, and against the two-letter word "AB" in slot 11.
  auto lanes = devicesOf("L", "Rollovers", {1, 2, 3});
  // Expected texts are fragments, and devices are listed per case because some limits concern the
  // device side: the B0 with an empty parent list is a valid bumper that merely fails to name the
  // mission. In the skill shot case the only device has index 1, so target number 5 matches
  // nothing.
  const std::vector<Case> cases = {
      {{.g1 = {"", namesOf(bumpers), 0}, .g2 = {"", {}, 0}},
       bumpers,
       "M: Mission_Start has no element type for group 1"},
      {{.g1 = {"Bumper", namesOf(bumpers), 0}, .g2 = {"", {}, 0}, .fields = R"(, "Grp_1_Target": true)"},
       bumpers,
       "several element types set for group 1 (Grp_1_Target, Grp_1_Bumper)"},
      {{.g1 = {"Target", namesOf(bumpers), 0}, .g2 = {"", {}, 0}},
       bumpers,
       "M: Mission_Start.obj_Grp_1[0] is 'B0', which has no Target component"},
      {{.g1 = {"Bumper", namesOf(bumpers), 0}, .g2 = {"", {}, 0}},
       {DeviceSpec{"B0", "Bumper_js", 1, {}}},
       "M: Mission_Start.obj_Grp_1[0] is 'B0', whose Bumper_js.Parent_Manager does not list this mission"},
      {{.g1 = {"Rollover", namesOf(lanes), 2}, .g2 = {"", {}, 0}, .fields = R"(, "Rollover_Type3_Grp_1": true)"},
       lanes,
       "letter mode has 3 rollovers but 2 lamps"},
      {{.g1 = {"Rollover", namesOf(lanes), 3}, .g2 = {"", {}, 0}, .fields = R"(, "Rollover_Type3_Grp_1": true,
         "SpecificText": true, "Mission_Txt": ["a","b","c","d","e","f","g","h","i","j","k","AB"])"},
       lanes,
       "Mission_Txt[11] (the letter word) has 2 letters for 3 lanes"},
      {{.g1 = {"Rollover", namesOf(lanes), 0}, .g2 = {"", {}, 0}}, lanes, "a rollover group with no mode"},
      {{.g1 = {"Bumper", namesOf(bumpers), 0}, .g2 = {"", {"B0"}, 0}, .fields = R"(, "HowManyTime_Gpr2": 2)"},
       bumpers,
       "devices in obj_Grp_2 but no element type for group 2, so the mission never completes"},
      {{.g1 = {"Target", {}, 0},
        .g2 = {"", {}, 0},
        .fields = R"(, "Target_No_Order_Grp_1": false, "Target_Order_Grp_1": true)"},
       {},
       "targets in order but obj_Grp_1 is empty"},
      {{.g1 = {"Bumper", namesOf(bumpers), 0}, .g2 = {"", {}, 0}, .fields = R"(, "Mission_Txt": ["Done", "Lost"])"},
       bumpers,
       "Mission_Txt has 2 texts; the completion text of this reward needs 11"},
      {{.g1 = {"Bumper", namesOf(bumpers), 0}, .g2 = {"", {}, 0}, .fields = R"(, "LED_Anim_Num_Complete": 4)"},
       bumpers,
       "Mission_Start.LED_Anim_Num_Complete is 4 but Manager_Game.leds_Multi has 1 entries"},
      {{.g1 = {"Bumper", namesOf(bumpers), 0}, .g2 = {"", {}, 0}, .fields = R"(, "KickBack": true)"},
       bumpers,
       "opens a kickback but obj_Door_Kickback is empty"},
      {{.g1 = {"Bumper", namesOf(bumpers), 0},
        .g2 = {"", {}, 0},
        .fields = R"(, "b_SkillShot": true, "Skillshot_Target_num": 5)"},
       bumpers,
       "Skillshot_Target_num is 5 but no group-1 device has that index"},
      {{.g1 = {"Bumper", namesOf(bumpers), 0}, .g2 = {"", {}, 0}, .tagged = false},
       bumpers,
       "carries a Mission_Start but is not tagged \"Missions\""},
  };
  for (const Case& c : cases) {
    const auto found = issues({c.mission}, c.devices);
    // On failure only the first issue found is printed, though the list may hold more.
    EXPECT_TRUE(mentions(found, c.expected)) << c.expected << "\n got: " << (found.empty() ? "nothing" : found.front());
  }
}

TEST_F(MissionChecksTest, MissionNumbersAreUniqueAndNeverMinusOne) {
  auto a = devicesOf("A", "Bumper_js", {1}, "M");
  // M and N both carry number 3, and the issue is expected on N, the later one, naming M as the
  // holder. N and P have no devices; whatever else the check says about them is ignored by
  // `mentions`.
  const auto found = issues({{.name = "M", .index = 3, .g1 = {"Bumper", namesOf(a), 0}, .g2 = {"", {}, 0}},
                             {.name = "N", .index = 3, .g1 = {"Bumper", {}, 0}, .g2 = {"", {}, 0}},
                             {.name = "P", .index = -1, .g1 = {"Bumper", {}, 0}, .g2 = {"", {}, 0}}},
                            a);
  EXPECT_TRUE(mentions(found, "N: MissionIndex.mission_Index 3 is also the number of 'M'"));
  EXPECT_TRUE(mentions(found, "P: MissionIndex.mission_Index is -1"));
}

}  // namespace
