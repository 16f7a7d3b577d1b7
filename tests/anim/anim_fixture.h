#pragma once
// Animation tests: an engine whose assets/ folder is a fresh temporary
// directory, so each test writes exactly the clip and controller files it
// needs, and a probe component that records the messages events send.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "support/scene_fixture.h"

namespace pl::test {

/// Records every event message it receives as "Name" or "Name:arg".
class Probe : public engine::Component {
 public:
  std::vector<std::string> heard;
  Color glow;  ///< driven through the "Probe" "glow" property binding
  float level = 0;  ///< driven through "Probe" "level"

  void Ping() { heard.push_back("Ping"); }
  void Count(int v) { heard.push_back("Count:" + std::to_string(v)); }
  void Say(const std::string& s) { heard.push_back("Say:" + s); }
  /// Switches the animator from inside an event.
  void Jump(const std::string& state);
  int count(std::string_view what) const;
};

class AnimFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  AnimFixture();
  ~AnimFixture() override;

  /// Writes a file under the test's assets/ folder.
  void write(const std::string& path, std::string_view text);
  /// Loads a scene; fails the test on any fault.
  engine::Scene& load(std::string_view json);
  /// The faults a scene text produces.
  std::vector<engine::SceneFault> faultsOf(std::string_view json);
  /// One object with an Animator on `controllerPath` and a Probe, plus a child "Toy".
  engine::Scene& loadAnimated(const std::string& controllerPath, float speed = 1);
  engine::Scene& scene() { return *engine_->scene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame();
  }
  engine::Object& object(std::string_view path);
  anim::Animator& animator() { return *object("Thing").getComponent<anim::Animator>(); }
  Probe& probe() { return *object("Thing").getComponent<Probe>(); }

  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace pl::test
