// The Comet table with one piece of its scene data broken the way a table
// designer (or a hostile file) might: each variant must run a stretch of
// autoplay without a crash, a hang, a NaN ball or a ball off the table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/validate.h"
#include "platform/engine/scene_loader.h"

namespace pinlight {
namespace {

// The code copies the Comet scene as text, edits one value in the copy and feeds the result to one
// of two consumers. The first test loads each copy into an engine and lets an autoplayer play it
// for a fixed simulated time. The second writes each copy to a temporary file, runs the validator
// on it and checks its status and printed message. Some edits, such as the 1e38 gravity and the
// 1e-7 step, go through both tests, so a scene the validator rejects must still be playable
// without harm. The scene in the assets folder is only read.
std::string cometText() {
  std::ifstream in(std::string(PL_SOURCE_DIR) + "/assets/scenes/Table_Comet.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the JSON value of the first `key` after `marker` (a value that
// starts with '[' is replaced up to its matching ']').
std::string withValue(std::string text, const std::string& marker, const std::string& key, const std::string& value) {
  std::size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  at = text.find("\"" + key + "\":", at);
  EXPECT_NE(at, std::string::npos) << key;
  // The 3 stands for the two quotes and the colon around the key: for `Life` the search starts 7
  // characters on, just past `"Life":`.
  std::size_t begin = text.find_first_not_of(" ", at + key.size() + 3);
  std::size_t end = begin;
  if (text[begin] == '[') {
    // Counting depth keeps nested lists whole: in `[[0, 1], [2, 3]]` the inner brackets bring the
    // depth back to 1, and only the last one reaches 0.
    for (int depth = 0; end < text.size(); ++end) {
      if (text[end] == '[') ++depth;
      if (text[end] == ']' && --depth == 0) break;
    }
    // Steps past the closing bracket so that it is replaced too.
    ++end;
  } else {
    // A plain value ends at the first comma, brace or newline, so this branch suits numbers, words
    // and strings that hold none of these.
    end = text.find_first_of(",}\n", begin);
  }
  // The value goes in as raw text, so it may carry further keys: `[0, -98.1, 0],
  // "init_FixedTimestep": 1e-7` sets the gravity and adds a second setting beside it.
  return text.replace(begin, end - begin, value);
}

AutoplayStats play(const std::string& text, double seconds) {
  pl::engine::EngineConfig config;
  config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  // A fixed frame time makes the number of frames depend on the simulated seconds alone, not on
  // the speed of the machine.
  config.fixedFrameTime = 1.0f / 60.0f;
  config.seed = 3;
  pl::engine::Engine engine(config);
  auto r = pl::engine::loadSceneFromText(engine, text, "Table_Comet.json", "Table_Comet");
  // The broken scene still has to load: each reported fault fails the test, even when a scene
  // comes back.
  for (const auto& f : r.faults) ADD_FAILURE() << f.text();
  if (!r.ok()) return {};
  engine.setScene(std::move(r.scene));
  Autoplayer player(engine, 3);
  player.attach();
  // At 60 frames a second, 150 s must give 9000 frames; a smaller count means the run ended early.
  // The 0.5 rounds to the nearest whole frame.
  EXPECT_EQ(engine.runFor(seconds), static_cast<int>(seconds * 60 + 0.5));
  return player.stats();
}

TEST(HostileComet, BrokenSceneDataPlaysOnWithoutCrashHangOrNaN) {
  const std::string comet = cometText();
  struct Variant {
    const char* name;
    std::string text;
  };
  const Variant variants[] = {
      // Crashed inside the ball's sweep 90-120 s into play.
      {"left flipper without vertices", withValue(comet, "\"Flipper_Left\"", "vertices", "[]")},
      // Turned the ball NaN for good.
      {"gravity 1e38", withValue(comet, "Project_Settings", "init_Gravity", "[0, -1e38, 0]")},
      // Froze the program.
      {"step 1e-7", withValue(comet, "Project_Settings", "init_Gravity", "[0, -98.1, 0], \"init_FixedTimestep\": 1e-7")},
      {"time scale 1e4", withValue(comet, "Project_Settings", "init_Gravity", "[0, -98.1, 0], \"init_TimeScale\": 1e4")},
      // Stopped the physics.
      {"step 1e30", withValue(comet, "Project_Settings", "init_Gravity", "[0, -98.1, 0], \"init_FixedTimestep\": 1e30")},
      // Found by the Comet edit fuzzer: every bounce off the playfield gained speed until the ball was NaN.
      {"playfield restitution 1e38", withValue(comet, "\"name\": \"Playfield\"", "restitution", "1e38")},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    // 150 s reaches past the 90-120 s at which the first variant used to crash.
    const AutoplayStats s = play(v.text, 150);
    EXPECT_FALSE(s.failed()) << "left " << s.leftTable << " " << s.firstEscape << ", NaN " << s.nanBalls << ", stuck "
                             << s.stuckBalls;
    // Stats without a failure are not enough, since a table where nothing moves could have them
    // too; a drain shows that a ball was really in play.
    EXPECT_GE(s.drains, 1) << "balls were served and drained";
  }
}

}  // namespace
}  // namespace pinlight

namespace pinlight {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again without end.
  for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

// The status starts at -1, which matches neither of the statuses the cases expect.
struct Validated {
  int status = -1;
  std::string output;
};

Validated validate(const std::string& text) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pinlight_validate_Table_Comet.json";
  { std::ofstream(file) << text; }
  // The stream above is a temporary, closed at the end of its statement, so the file is complete
  // before the validator reads it. The capture must enclose the validator call to catch what it
  // prints.
  testing::internal::CaptureStdout();
  Validated v;
  v.status = validateFiles(std::string(PL_SOURCE_DIR) + "/assets", {file.string()});
  v.output = testing::internal::GetCapturedStdout();
  std::filesystem::remove(file);
  return v;
}

// The validator knows a playable table: every piece the game needs that is
// missing or broken is a named fault with its fix (exit status 1); what the
// table can play without is a warning (exit status 0).
TEST(ValidateComet, NamesEveryMissingPieceOfAPlayableTable) {
  const std::string comet = cometText();
  const Validated shipped = validate(comet);
  // The unedited table must pass first; otherwise a status of 1 further down could come from the
  // scene itself instead of the edit.
  EXPECT_EQ(shipped.status, 0) << shipped.output;
  EXPECT_NE(shipped.output.find(": ok"), std::string::npos) << shipped.output;

  struct Case {
    const char* name;
    std::string text;
    // Numbers appear here as the validator prints them, not as the edit writes them: 1e-7 becomes
    // `1e-07`, and -1e38 becomes `-1e+38`.
    const char* named;  // part of the output
    int status = 1;
  };
  // The named object or key may differ from the edited one. A zero scale on Table is reported at
  // its child Playfield, and turning on `_Input_GetButton` brings a complaint about
  // `Flipper_Left`, which that edit does not set. Only the last case overrides the status, because
  // it expects a warning.
  const Case cases[] = {
      {"no drain", replaced(comet, "{\"type\": \"Pinball_TriggerForBall\"}", "{\"type\": \"gizmo\"}"),
       "has no drain: add an object at the bottom of the table with a trigger collider"},
      {"solid drain", replaced(comet, "{\"type\": \"BoxCollider\", \"isTrigger\": true, \"size\": [4.8, 0.6, 0.4]}",
                               "{\"type\": \"BoxCollider\", \"size\": [4.8, 0.6, 0.4]}"),
       "Table/Drain: carries the drain (Pinball_TriggerForBall) but its collider is not a trigger"},
      {"no flippers", replaced(comet, "\"tag\": \"Flipper\"", "\"tag\": \"Untagged\""), "has no flipper"},
      {"unknown key", replaced(comet, "{\"type\": \"Manager_Input_Setting\"}",
                                      "{\"type\": \"Manager_Input_Setting\", \"Flipper_Left\": \"lefty shift\"}"),
       "Manager_Input_Setting.Flipper_Left \"lefty shift\" is not a key name"},
      {"empty key", replaced(comet, "{\"type\": \"Manager_Input_Setting\"}",
                                    "{\"type\": \"Manager_Input_Setting\", \"Plunger\": \"\"}"),
       "Manager_Input_Setting.Plunger \"\" is not a key name"},
      {"no lives", withValue(comet, "\"type\": \"Manager_Game\"", "Life", "0"), "Manager_Game.Life is 0"},
      {"no ball", withValue(comet, "\"type\": \"Manager_Game\"", "ball", "null"), "Manager_Game.ball is not set"},
      {"ball of mass 0", withValue(comet, "\"Ball\": {", "mass", "0"),
       "template \"Ball\": Ball: RigidBody.mass 0 is not above 0"},
      {"ball of radius 0", withValue(comet, "\"Ball\": {", "radius", "0"),
       "template \"Ball\": Ball: SphereCollider.radius 0 is not above 0"},
      {"flipper without vertices", withValue(comet, "\"Flipper_Left\"", "vertices", "[]"),
       "Table/Flippers/Flipper_Left: MeshCollider: the convex hull has 0 vertices"},
      {"table scale 0", withValue(comet, "\"name\": \"Table\"", "name", "\"Table\", \"scale\": [0, 0, 0]"),
       "Table/Playfield: BoxCollider: the box's scaled size [0, 0, 0]"},
      {"negative size", replaced(comet, "\"size\": [4.8, 0.6, 0.4]", "\"size\": [4.8, -0.6, 0.4]"),
       "Table/Drain: BoxCollider.size [4.8, -0.6, 0.4] has an edge that is not above 0"},
      {"huge gravity", withValue(comet, "Project_Settings", "init_Gravity", "[0, -1e38, 0]"),
       "Project_Settings.init_Gravity [0, -1e+38, 0] is not a gravity"},
      {"tiny step", withValue(comet, "Project_Settings", "init_Gravity", "[0, -98.1, 0], \"init_FixedTimestep\": 1e-7"),
       "Project_Settings.init_FixedTimestep 1e-07 is not a number from 0.0005 to 0.05"},
      {"gravity of two numbers", withValue(comet, "\"physics\"", "gravity", "[0, -98.1]"),
       "settings/physics/gravity: expected three numbers [x, y, z], found 2 elements"},
      {"button mode with key names", replaced(comet, "{\"type\": \"Manager_Input_Setting\"}",
                                              "{\"type\": \"Manager_Input_Setting\", \"_Input_GetButton\": true}"),
       "Manager_Input_Setting.Flipper_Left \"left shift\" is no button or axis of input.json"},
      {"restitution 1e38", withValue(comet, "\"name\": \"Playfield\"", "restitution", "1e38"),
       "Table/Playfield: BoxCollider.restitution 1e+38 is above 1 or not a number"},
      {"ball not continuous", withValue(comet, "\"Ball\": {", "continuous", "false"),
       "warning: template \"Ball\": RigidBody.continuous is false", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Validated v = validate(c.text);
    EXPECT_EQ(v.status, c.status) << v.output;
    // Searching for a part of the output leaves room for other messages that the same edit causes.
    EXPECT_NE(v.output.find(c.named), std::string::npos) << v.output;
  }
}

}  // namespace
}  // namespace pinlight
