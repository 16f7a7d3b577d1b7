// The Comet table with one piece of its scene data broken the way a table
// designer (or a hostile file) might: each variant must run a stretch of
// autoplay without a crash, a hang, a NaN ball or a ball off the table.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "platform/engine/scene_loader.h"

namespace pinlight {
namespace {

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
  std::size_t begin = text.find_first_not_of(" ", at + key.size() + 3);
  std::size_t end = begin;
  if (text[begin] == '[') {
    for (int depth = 0; end < text.size(); ++end) {
      if (text[end] == '[') ++depth;
      if (text[end] == ']' && --depth == 0) break;
    }
    ++end;
  } else {
    end = text.find_first_of(",}\n", begin);
  }
  return text.replace(begin, end - begin, value);
}

AutoplayStats play(const std::string& text, double seconds) {
  pl::engine::EngineConfig config;
  config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  config.fixedFrameTime = 1.0f / 60.0f;
  config.seed = 3;
  pl::engine::Engine engine(config);
  auto r = pl::engine::loadSceneFromText(engine, text, "Table_Comet.json", "Table_Comet");
  for (const auto& f : r.faults) ADD_FAILURE() << f.text();
  if (!r.ok()) return {};
  engine.setScene(std::move(r.scene));
  Autoplayer player(engine, 3);
  player.attach();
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
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    const AutoplayStats s = play(v.text, 150);
    EXPECT_FALSE(s.failed()) << "left " << s.leftTable << " " << s.firstEscape << ", NaN " << s.nanBalls << ", stuck "
                             << s.stuckBalls;
    EXPECT_GE(s.drains, 1) << "balls were served and drained";
  }
}

}  // namespace
}  // namespace pinlight
