/*
 * Backs the animation tests with a real engine over a temporary folder. A test writes its clips
 * and controllers first, then loads a scene that names them, runs frames and reads what Probe
 * recorded. The registrations let scene text create a Probe by name, events call its methods, and
 * clips drive its two values.
 */
#include "anim_fixture.h"

#include <fstream>

#include <unistd.h>

#include "platform/anim/property_binding.h"

namespace pl::test {

PL_REGISTER_COMPONENT(Probe) {
  PL_MESSAGE(Ping);
  PL_MESSAGE(Count);
  PL_MESSAGE(Say);
  PL_MESSAGE(Jump);
}

PL_REGISTER_ANIM_PROPERTY(ProbeGlow, Probe, "glow", 4, [](Probe& p, const float* v) { p.glow = {v[0], v[1], v[2], v[3]}; });
PL_REGISTER_ANIM_PROPERTY(ProbeLevel, Probe, "level", 1, [](Probe& p, const float* v) { p.level = v[0]; });

void Probe::Jump(const std::string& state) {
  heard.push_back("Jump:" + state);
  getComponent<anim::Animator>()->play(state);
}

int Probe::count(std::string_view what) const {
  int n = 0;
  // The comparison adds 0 or 1 and matches the whole text, so "Say" does not count an entry
  // "Say:up".
  for (const auto& h : heard) n += h == what;
  return n;
}

AnimFixture::AnimFixture() {
  static int serial = 0;
  // The process id keeps parallel test runs apart, and the serial keeps fixtures within one
  // process apart.
  root_ = std::filesystem::temp_directory_path() /
          ("pl_anim_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
  std::filesystem::create_directories(root_ / "anim");
  engine::EngineConfig c;
  c.assetsRoot = root_;
  c.fixedFrameTime = kFrame;
  c.seed = 1234;
  engine_ = std::make_unique<engine::Engine>(c);
}

AnimFixture::~AnimFixture() {
  // The engine goes first, since its assets root is the folder removed below.
  engine_.reset();
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void AnimFixture::write(const std::string& path, std::string_view text) {
  std::filesystem::create_directories((root_ / path).parent_path());
  std::ofstream(root_ / path, std::ios::binary) << text;
}

engine::Scene& AnimFixture::load(std::string_view json) {
  auto r = engine::loadSceneFromText(*engine_, json, "test.json", "Test");
  for (const auto& f : r.faults) ADD_FAILURE() << f.text();
  if (r.ok()) engine_->setScene(std::move(r.scene));
  else engine_->setScene(std::make_unique<engine::Scene>(*engine_, "Empty"));
  return *engine_->scene();
}

std::vector<engine::SceneFault> AnimFixture::faultsOf(std::string_view json) {
  return engine::loadSceneFromText(*engine_, json, "test.json", "Broken").faults;
}

engine::Scene& AnimFixture::loadAnimated(const std::string& controllerPath, float speed) {
  return load(R"({"objects": [{"name": "Thing", "components": [
      {"type": "Animator", "controller": ")" + controllerPath + R"(", "speed": )" + std::to_string(speed) + R"(},
      {"type": "Probe"}],
    "children": [{"name": "Toy"}]}]})");
}

engine::Object& AnimFixture::object(std::string_view path) {
  engine::Object* o = engine_->scene()->findIncludingInactive(path);
  if (!o) throw std::runtime_error("no object " + std::string(path));
  return *o;
}

}  // namespace pl::test
