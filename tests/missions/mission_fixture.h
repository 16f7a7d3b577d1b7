#pragma once
// Small tables for mission tests: a game manager with its three LCD lines,
// mission objects (Mission_Start, MissionIndex, Pause_Mission, a lamp group
// player and an audio source), their lamps and the devices of their
// groups. Hits are the devices' own hit reports ("Counter" with the
// device's index to every object of its Parent_Manager), scripted.

#include <string>
#include <utility>
#include <vector>

#include "devices/Target.h"
#include "devices/hit_report.h"
#include "game/Manager_Game.h"
#include "lights/ChangeSpriteRenderer.h"
#include "missions/Mission_Start.h"
#include "platform/engine/scene.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/text.h"
#include "devices/device_fixture.h"
#include "support/scene_fixture.h"

namespace pl::test {

/// One device of the table: its component type, its number and the missions it reports to.
struct DeviceSpec {
  DeviceSpec(std::string n, std::string t, int i, std::vector<std::string> to, std::string f = "")
      : name(std::move(n)), type(std::move(t)), index(i), reportsTo(std::move(to)), fields(std::move(f)) {}
  std::string name;
  std::string type;  ///< "Target", "Rollovers", "Bumper_js", "Spinner_LapCounter", "Hole"
  int index = 0;
  std::vector<std::string> reportsTo;
  std::string fields;  ///< more fields of the device component (JSON members, each after a comma)
};

/// One group of a mission: element type (as the Grp_N_ flag suffix), device names, lamp count.
struct GroupSpec {
  std::string type{};  ///< "Target", "Rollover", "Bumper", "Spinner", "Hole" or "" (no flag)
  std::vector<std::string> devices{};
  int lamps = 0;
};

struct MissionSpec {
  std::string name = "M";
  int index = 1;
  GroupSpec g1{};
  GroupSpec g2{};
  std::string fields{};        ///< more Mission_Start fields (JSON members, each after a comma)
  bool progressLamps = false;  ///< part-1, mission and mission-complete lamps
  bool tagged = true;
};

inline std::string quotedList(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) s += (i ? ", \"" : "\"") + names[i] + "\"";
  return "[" + s + "]";
}

inline std::vector<std::string> lampNames(const std::string& mission, int group, int n) {
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.push_back(mission + "_L" + std::to_string(group) + "_" + std::to_string(k));
  return out;
}

inline std::string lampObject(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "ChangeSpriteRenderer"}]})";
}

inline std::string groupFlags(int g, const std::string& type) {
  std::string s;
  for (const char* t : {"Target", "Rollover", "Bumper", "Spinner", "Hole"})
    s += ", \"Grp_" + std::to_string(g) + "_" + t + "\": " + (type == t ? "true" : "false");
  return s;
}

inline std::string missionObjects(const MissionSpec& m) {
  std::vector<std::string> l1 = lampNames(m.name, 1, m.g1.lamps), l2 = lampNames(m.name, 2, m.g2.lamps);
  std::string j = R"({"name": ")" + m.name + "\"" + (m.tagged ? R"(, "tag": "Missions")" : "") +
                  R"(, "components": [
      {"type": "Mission_Start", "Mission_Txt_name": "T-)" +
                  m.name + R"(", "obj_Grp_1": )" + quotedList(m.g1.devices) + R"(, "obj_Grp_2": )" +
                  quotedList(m.g2.devices) + R"(, "obj_Grp_1_Leds": )" + quotedList(l1) + R"(, "obj_Grp_2_Leds": )" +
                  quotedList(l2) + groupFlags(1, m.g1.type) + groupFlags(2, m.g2.type);
  if (m.progressLamps)
    j += ", \"Led_Part1_InProgress\": \"" + m.name + "_Part1\", \"Led_Mission_InProgress\": \"" + m.name +
         "_Run\", \"Led_Mission_Complete\": \"" + m.name + "_Done\"";
  j += m.fields + R"(},
      {"type": "MissionIndex", "mission_Index": )" +
       std::to_string(m.index) + R"(},
      {"type": "Pause_Mission"}, {"type": "Manager_Led_Animation"}, {"type": "AudioSource"}]})";
  for (const auto& n : l1) j += ", " + lampObject(n);
  for (const auto& n : l2) j += ", " + lampObject(n);
  if (m.progressLamps)
    for (const char* s : {"_Part1", "_Run", "_Done"}) j += ", " + lampObject(m.name + s);
  return j;
}

inline std::string deviceObject(const DeviceSpec& d) {
  return R"({"name": ")" + d.name + R"(", "components": [{"type": ")" + d.type + R"(", "index": )" +
         std::to_string(d.index) + R"(, "Parent_Manager": )" + quotedList(d.reportsTo) + d.fields + "}]}";
}

/// Texts: 2 is the score prefix "S:", 3 the ball prefix "B:", the others "T<n>".
inline std::string tableJson(const std::vector<MissionSpec>& missions, const std::vector<DeviceSpec>& devices,
                             const std::string& extraObjects = "", const std::string& managerFields = "") {
  std::string texts;
  for (int i = 0; i < 17; ++i) {
    std::string t = i == 2 ? "S:" : i == 3 ? "B:" : "T" + std::to_string(i);
    texts += (i ? ", \"" : "\"") + t + "\"";
  }
  std::string j = R"({"templates": {"Ball": {"name": "Ball", "tag": "Ball"}}, "objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "ball": "Ball", "Txt_Game": [)" +
                  texts + "]" + managerFields + R"(}, {"type": "Manager_Input_Setting"}]},
    {"name": "txt_Score", "components": [{"type": "Text"}]},
    {"name": "txt_Ball", "components": [{"type": "Text"}]},
    {"name": "txt_Timer", "components": [{"type": "Text"}]},
    {"name": "Plunger_Spawn"})";
  for (const auto& m : missions) j += ",\n" + missionObjects(m);
  for (const auto& d : devices) j += ",\n" + deviceObject(d);
  j += extraObjects + "]}";
  return j;
}

/// Devices named `prefix`0, `prefix`1, ... with the given numbers, reporting to `mission`.
inline std::vector<DeviceSpec> devicesOf(const std::string& prefix, const std::string& type,
                                         const std::vector<int>& indices, const std::string& mission = "M",
                                         const std::string& fields = "") {
  std::vector<DeviceSpec> out;
  for (std::size_t i = 0; i < indices.size(); ++i)
    out.emplace_back(prefix + std::to_string(i), type, indices[i], std::vector<std::string>{mission}, fields);
  return out;
}

inline std::vector<std::string> namesOf(const std::vector<DeviceSpec>& devices) {
  std::vector<std::string> out;
  for (const auto& d : devices) out.push_back(d.name);
  return out;
}

/// Feedback numbers default to 0 (lamp show 0 at every step); tests that watch lamps and texts alone add these.
inline constexpr const char* kQuiet = R"(, "LED_Anim_Num_Part1": -1, "LED_Anim_Num_Part2": -1,
  "LED_Anim_Num_Part3": -1, "LED_Anim_Num_Complete": -1, "LED_Anim_Num_Fail": -1)";

class MissionFixture : public DeviceFixture {
 protected:
  Target& target(const std::string& name) { return *object(name).getComponent<Target>(); }
  /// The target is up or rising.
  bool up(const std::string& name) { return target(name).isUp(); }
  /// Loads the table, runs the first frame, starts a game and lets its start text pass.
  void open(const std::vector<MissionSpec>& missions, const std::vector<DeviceSpec>& devices,
            const std::string& extraObjects = "", const std::string& managerFields = "") {
    load(tableJson(missions, devices, extraObjects, managerFields), "Table_Test");
    frames(1);
    manager().F_InsertCoin_GameStart();
    stepSeconds(3.1);
  }
  Manager_Game& manager() { return *object("Manager_Game").getComponent<Manager_Game>(); }
  Mission_Start& mission(const std::string& name = "M") { return *object(name).getComponent<Mission_Start>(); }
  /// The device's own hit report: its functionToCall with its index to every object of its Parent_Manager.
  /// A drop target first drops, as it does when the ball hits it.
  void hit(const std::string& device) {
    engine::Object& o = object(device);
    if (auto* t = o.getComponent<Target>(); t && t->b_Drop_Target) t->Desactivate_Object();
    for (const auto& c : o.components()) {
      const auto* receivers = c->type().fieldValue<std::vector<engine::Ref<engine::Object>>>(*c, "Parent_Manager");
      const int* index = c->type().fieldValue<int>(*c, "index");
      if (receivers && index) devices::sendHitReport(*receivers, "Counter", *index);
    }
  }
  bool lit(const std::string& lamp) { return object(lamp).getComponent<ChangeSpriteRenderer>()->On; }
  /// Lamp states of a mission's group as '1'/'0'.
  std::string lamps(const std::string& mission, int group, int n) {
    std::string s;
    for (const auto& name : lampNames(mission, group, n)) s += lit(name) ? '1' : '0';
    return s;
  }
  std::string line(const char* name) { return object(name).getComponent<ui::Text>()->getText(); }
  std::string lcd() { return line("txt_Score"); }
  std::string timerLine() { return line("txt_Timer"); }
  /// Presses and lets go of `key` within the next frame and runs that frame.
  void tap(std::string_view key) {
    keyDown(key);
    keyUp(key);
    frames(1);
  }
  /// A finger that touches the screen at `p` (pixels from the bottom-left) for one frame.
  void touchAt(Vec2 p) {
    touch(input::InputEvent::Type::TouchDown, 1, p);
    frames(1);
    touch(input::InputEvent::Type::TouchUp, 1, p);
    frames(1);
  }
};

}  // namespace pl::test
