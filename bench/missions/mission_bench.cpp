// What one hit report costs when it goes through a table's full mission
// set: eight missions of every element type and mode, each device listing
// every mission as a receiver (the worst case), reports cycling over all
// devices so that missions count, start their phase 2, complete and reset.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/hit_report.h"
#include "missions/Mission_Start.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/type_registry.h"

namespace {

// One reporting device, used twice: tableJson writes it as an object holding one component of this
// type, and the benchmark later finds that object by name and sends reports with the same index.
struct Device {
  std::string name, type;
  int index;
};

// One of a mission's two device groups. The mode is raw JSON pasted behind other fields, so it
// must be empty or begin with a comma. An empty flag with no devices makes an unused group.
struct Group {
  std::string flag;  // Target, Rollover, Bumper, Spinner
  std::vector<std::string> devices;
  std::string mode;  // e.g. "Target_Order_Grp_1": true
};

// The fields text follows the same rule as Group::mode: it is pasted before the component's
// closing brace and brings its own leading comma.
struct Mission {
  Group g1, g2;
  std::string fields;
};

// Writes a JSON array of strings: T0 and T1 give ["T0", "T1"], and no names give []. Names go in
// unescaped, so they must hold no quotes or backslashes.
std::string list(const std::vector<std::string>& names) {
  std::string s = "[";
  for (std::size_t i = 0; i < names.size(); ++i) s += (i ? ", \"" : "\"") + names[i] + "\"";
  return s + "]";
}

// Writes all five type flags of group g, each with a leading comma, and sets true only the one
// equal to the type. An empty type matches none, so all five come out false.
std::string flags(int g, const std::string& type) {
  std::string s;
  for (const char* t : {"Target", "Rollover", "Bumper", "Spinner", "Hole"})
    s += ", \"Grp_" + std::to_string(g) + "_" + t + "\": " + (type == t ? "true" : "false");
  return s;
}

// Builds the scene text by appending. The first literal leaves the objects array open after
// Plunger_Spawn, every later object starts with a comma, and the return closes the array. Missions
// name their devices and devices name all missions, so the names on both sides must match exactly.
std::string tableJson(const std::vector<Device>& devices, const std::vector<Mission>& missions) {
  std::string texts;
  // These seventeen strings, T0 to T16, are entries of Txt_Game; the target devices T0 to T5 only
  // share the spelling.
  for (int i = 0; i < 17; ++i) texts += (i ? ", \"T" : "\"T") + std::to_string(i) + "\"";
  std::string j = R"({"templates": {"Ball": {"name": "Ball", "tag": "Ball"}}, "objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "ball": "Ball", "Txt_Game": [)" +
                  texts +
                  R"(]}, {"type": "Manager_Input_Setting"}]},
    {"name": "txt_Score", "components": [{"type": "Text"}]}, {"name": "txt_Ball", "components": [{"type": "Text"}]},
    {"name": "txt_Timer", "components": [{"type": "Text"}]}, {"name": "Plunger_Spawn"})";
  // A mission's name comes from its position, M0 to M7 here. The whole list is made first because
  // each device below needs all of it.
  std::vector<std::string> missionNames;
  for (std::size_t m = 0; m < missions.size(); ++m) missionNames.push_back("M" + std::to_string(m));
  for (std::size_t m = 0; m < missions.size(); ++m) {
    const Mission& ms = missions[m];
    const std::string name = missionNames[m];
    std::vector<std::string> l1, l2;
    // One lamp name per device of the group, in the same order: the second device of M0's first
    // group gets M0_L1_1. The mission prefix keeps names distinct when missions share devices.
    for (std::size_t k = 0; k < ms.g1.devices.size(); ++k) l1.push_back(name + "_L1_" + std::to_string(k));
    for (std::size_t k = 0; k < ms.g2.devices.size(); ++k) l2.push_back(name + "_L2_" + std::to_string(k));
    j += R"(, {"name": ")" + name + R"(", "tag": "Missions", "components": [{"type": "Mission_Start",
      "Mission_Txt_name": ")" +
         name + R"(", "obj_Grp_1": )" + list(ms.g1.devices) + ", \"obj_Grp_2\": " + list(ms.g2.devices) +
         ", \"obj_Grp_1_Leds\": " + list(l1) + ", \"obj_Grp_2_Leds\": " + list(l2) + flags(1, ms.g1.flag) +
         flags(2, ms.g2.flag) + ms.g1.mode + ms.g2.mode + ms.fields + R"(},
      {"type": "MissionIndex", "mission_Index": )" +
         std::to_string(m) + R"(}, {"type": "Pause_Mission"},
      {"type": "Manager_Led_Animation"}, {"type": "AudioSource"}]})";
    for (const auto& l : l1) j += R"(, {"name": ")" + l + R"(", "components": [{"type": "ChangeSpriteRenderer"}]})";
    for (const auto& l : l2) j += R"(, {"name": ")" + l + R"(", "components": [{"type": "ChangeSpriteRenderer"}]})";
  }
  for (const Device& d : devices)
    j += R"(, {"name": ")" + d.name + R"(", "components": [{"type": ")" + d.type + R"(", "index": )" +
         std::to_string(d.index) + ", \"Parent_Manager\": " + list(missionNames) + "}]}";
  return j + "]}";
}

void BM_HitReportThroughEightMissions(benchmark::State& state) {
  pl::log::setSink([](pl::log::Level, std::string_view, void*) {}, nullptr);
  std::vector<Device> devices;
  // Indices run on across the types without overlap: targets 1 to 6, bumpers 7 to 9, rollovers 10
  // to 15, spinner 16. That makes sixteen devices, a count the report order in the timed loop
  // depends on.
  for (int i = 0; i < 6; ++i) devices.push_back({"T" + std::to_string(i), "Target", 1 + i});
  for (int i = 0; i < 3; ++i) devices.push_back({"B" + std::to_string(i), "Bumper_js", 7 + i});
  for (int i = 0; i < 6; ++i) devices.push_back({"R" + std::to_string(i), "Rollovers", 10 + i});
  devices.push_back({"S0", "Spinner_LapCounter", 16});
  const std::string quietShows = R"(, "LED_Anim_Num_Part1": -1, "LED_Anim_Num_Part3": -1)";
  // Missions share devices, so one report can matter to several: B0 is in groups of M0, M3 and M6.
  // Reordering the entries renames the missions and changes their mission_Index.
  const std::vector<Mission> missions = {
      {{"Target", {"T0", "T1", "T2"}, ""},
       {"Bumper", {"B0", "B1", "B2"}, ""},
       R"(, "HowManyTime_Gpr2": 5, "b_Mission_Timer": true, "Multiplier": true)" + quietShows},
      {{"Target", {"T3", "T4", "T5"}, R"(, "Target_No_Order_Grp_1": false, "Target_Order_Grp_1": true)"},
       {"Rollover", {"R0", "R1", "R2"}, R"(, "Rollover_Order_Grp_2": true)"},
       R"(, "HowManyTime_Gpr2": 4, "b_PauseMissionMode": false)" + quietShows},
      {{"Rollover", {"R3", "R4", "R5"}, R"(, "Rollover_Type3_Grp_1": true, "SpecificText": true)"},
       {"Spinner", {"S0"}, ""},
       R"(, "HowManyTime_Gpr2": 10, "ExtraBall": true)" + quietShows},
      {{"Bumper", {"B0", "B1", "B2"}, ""},
       {"Target", {"T0", "T1", "T2"}, ""},
       R"(, "HowManyTime_Gpr1": 10, "b_PauseMissionMode": false, "b_Mission_Multi_Timer": true)" + quietShows},
      {{"Rollover", {"R0", "R1", "R2"}, R"(, "Rollover_No_Order_Grp_1": true)"},
       {"Bumper", {"B1"}, ""},
       R"(, "HowManyTime_Gpr1": 6, "HowManyTime_Gpr2": 3, "BallSaver": true)" + quietShows},
      {{"Spinner", {"S0"}, ""},
       {"Target", {"T3", "T4", "T5"}, R"(, "Target_No_Order_Grp_2": false, "Target_Order_Grp_2": true)"},
       R"(, "HowManyTime_Gpr1": 20, "b_PauseMissionMode": false)" + quietShows},
      {{"Bumper", {"B0"}, ""}, {"", {}, ""}, R"(, "HowManyTime_Gpr1": 3, "Random_Bonus": true)" + quietShows},
      {{"Rollover", {"R3", "R4", "R5"}, R"(, "Rollover_Order_Grp_1": true)"},
       {"Spinner", {"S0"}, ""},
       R"(, "HowManyTime_Gpr1": 6, "HowManyTime_Gpr2": 5, "KickBack": true)" + quietShows},
  };

  pl::engine::EngineConfig config;
  config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  config.fixedFrameTime = 1.0f / 60.0f;
  config.seed = 1;
  pl::engine::Engine engine(config);
  auto r = pl::engine::loadSceneFromText(engine, tableJson(devices, missions), "bench.json", "Table_Bench");
  if (!r.ok()) {
    state.SkipWithError("the bench table did not load");
    return;
  }
  engine.setScene(std::move(r.scene));
  // The setup order is one frame, the start message, then 3.1 simulated seconds, about 186 frames.
  // It all happens before the loop, so none of it is timed.
  engine.runFrame();
  pl::engine::Scene& scene = *engine.scene();
  scene.find("Manager_Game")->send("F_InsertCoin_GameStart");
  engine.runFor(3.1);

  // Each device's receivers, read once as the device itself keeps them.
  struct Sender {
    // Points into the device component's own field, so the scene must outlive the senders and the
    // list must not be replaced while they are in use.
    const std::vector<pl::engine::Ref<pl::engine::Object>>* receivers;
    int index;
  };
  std::vector<Sender> senders;
  for (const Device& d : devices) {
    pl::engine::Object* o = scene.find(d.name);
    // The lookup yields null for a component without a Parent_Manager list, which is then passed
    // over. With one component per device, senders keeps the order of devices.
    for (const auto& c : o->components()) {
      const auto* receivers =
          c->type().fieldValue<std::vector<pl::engine::Ref<pl::engine::Object>>>(*c, "Parent_Manager");
      if (receivers) senders.push_back({receivers, d.index});
    }
  }
  std::size_t next = 0;
  // The loop itself runs no frame, so the time per iteration is that of one report and the work it
  // sets off, plus choosing the next sender.
  for (auto _ : state) {
    const Sender& s = senders[next];
    pl::devices::sendHitReport(*s.receivers, "Counter", s.index);
    // With sixteen senders the positions go 0, 3, 2, 13, 4, 7 and so on, back to 0 after all
    // sixteen. Other counts can break this: with fifteen, 3 leads to 18 % 15 = 3 and the loop
    // stays on one device. Recheck the constants when adding or removing devices.
    next = (next * 5 + 3) % senders.size();  // every device once per 16 reports, in a mixed order
  }
  // How much of the missions' work the reports reached (phase-2 starts and completions per report).
  double started = 0, completed = 0;
  // Every object tagged Missions was written with a Mission_Start, so the component is used
  // without a null check. Each run of this function builds its own engine, so the totals don't
  // carry over between runs.
  for (pl::engine::Object* o : scene.findAllWithTag("Missions")) {
    started += o->getComponent<Mission_Start>()->timesStarted();
    completed += o->getComponent<Mission_Start>()->timesCompleted();
  }
  state.counters["missions"] = static_cast<double>(missions.size());
  state.counters["reports"] = 1;
  // An average over the run: 40 starts in 1,600 reports would show as 0.025. Values near zero
  // would mean that the reports hardly advance the missions.
  state.counters["starts_per_report"] = started / static_cast<double>(state.iterations());
  state.counters["completions_per_report"] = completed / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HitReportThroughEightMissions)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
