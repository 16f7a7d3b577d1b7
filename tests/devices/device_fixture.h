#pragma once
// Fixture for table-device tests: a scene fixture whose input is fed from a
// queue of events applied at the start of the next frame, with the input map
// of assets/input.json and a 1280×720 screen (the headless camera size).

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/type_registry.h"
#include "platform/input/input_service.h"
#include "support/scene_fixture.h"

namespace pl::test {

/// Records the named messages a test scene object receives.
class MessageLog : public engine::Component {
 public:
  std::vector<std::string> names;
  std::vector<int> ints;
  int count(std::string_view name) const {
    int n = 0;
    for (const auto& s : names) n += s == name;
    return n;
  }
  void Counter(int i) { names.emplace_back("Counter"); ints.push_back(i); }
  void Skillshot_Mission() { names.emplace_back("Skillshot_Mission"); }
  void PlayIdle() { names.emplace_back("PlayIdle"); }
  void PlayPlunger() { names.emplace_back("PlayPlunger"); }
  void F_ChangeSprite_Off() { names.emplace_back("F_ChangeSprite_Off"); }
  void ChangeSmoothTimeInit() { names.emplace_back("ChangeSmoothTimeInit"); }
  void Activate_Object() { names.emplace_back("Activate_Object"); }
  void Desactivate_Object() { names.emplace_back("Desactivate_Object"); }
};

/// The game manager's 17 texts "T0" … "T16", as the members of a JSON array.
inline std::string numberedTexts() {
  std::string t;
  for (int i = 0; i < 17; ++i) t += (i ? ",\"T" : "\"T") + std::to_string(i) + "\"";
  return t;
}

class DeviceFixture : public SceneFixture {
 protected:
  static constexpr int kW = 1280, kH = 720;

  DeviceFixture() {
    auto& svc = input::inputServiceOf(engine_);
    EXPECT_TRUE(svc.loadInputMap(engine_));
    svc.input().setMouseAsTouch(false);
    pending_.push_back(input::InputEvent::screenSize(kW, kH));
    svc.addSource([this](input::Input& in) {
      for (const auto& e : pending_) in.apply(e);
      pending_.clear();
    });
  }
  input::Input& in() { return input::inputOf(engine_); }
  /// Queues events for the next frame.
  void queue(const input::InputEvent& e) { pending_.push_back(e); }
  void keyDown(std::string_view key) { queue(input::InputEvent::keyDown(input::keyFromName(key))); }
  void keyUp(std::string_view key) { queue(input::InputEvent::keyUp(input::keyFromName(key))); }
  void touch(input::InputEvent::Type t, int finger, Vec2 p) { queue(input::InputEvent::touch(t, finger, p)); }
  template <class T> T& comp(std::string_view path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }

 private:
  std::vector<input::InputEvent> pending_;
};

}  // namespace pl::test
