#pragma once
// Test fixture: an engine in fixed-frame-time mode with a scene loaded from
// inline JSON, stepped frame by frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"

namespace pl::test {

/// Captures log lines while alive.
class LogCapture {
 public:
  LogCapture() { log::setSink(&LogCapture::sink, this); }
  ~LogCapture() { log::setSink(nullptr, nullptr); }
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const {
    for (const auto& l : lines_)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  static void sink(log::Level, std::string_view line, void* self) {
    static_cast<LogCapture*>(self)->lines_.emplace_back(line);
  }
  std::vector<std::string> lines_;
};

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  engine::EngineConfig config() const {
    engine::EngineConfig c;
    c.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
    c.fixedFrameTime = kFrame;
    c.seed = 1234;
    return c;
  }

  /// Loads a scene from JSON text; fails the test on any fault.
  engine::Scene& load(std::string_view json, std::string name = "Test") {
    auto r = engine::loadSceneFromText(engine_, json, "test.json", std::move(name));
    for (const auto& f : r.faults) ADD_FAILURE() << f.text();
    if (!r.ok()) {
      engine_.setScene(std::make_unique<engine::Scene>(engine_, "Empty"));
    } else {
      engine_.setScene(std::move(r.scene));
    }
    return *engine_.scene();
  }
  /// The faults a scene text produces (the scene is not kept).
  std::vector<engine::SceneFault> faultsOf(std::string_view json) {
    return engine::loadSceneFromText(engine_, json, "test.json", "Broken").faults;
  }
  engine::Scene& emptyScene() {
    engine_.setScene(std::make_unique<engine::Scene>(engine_, "Empty"));
    return *engine_.scene();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.runFrame();
  }
  void stepSeconds(double s) { engine_.runFor(s); }
  engine::Scene& scene() { return *engine_.scene(); }
  engine::Object& object(std::string_view path) {
    engine::Object* o = scene().findIncludingInactive(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }

  engine::Engine engine_{config()};
};

}  // namespace pl::test
