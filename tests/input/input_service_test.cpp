#include <gtest/gtest.h>

#include "platform/input/input_service.h"
#include "platform/input/script.h"
#include "support/scene_fixture.h"

using namespace pl;

namespace {

class InputFrames : public pl::test::SceneFixture {};

TEST_F(InputFrames, ScriptedKeysReachComponentsInTheirFrame) {
  std::string error;
  auto script = input::InputScript::parse("1 key down left shift\n3 key up left shift\n", "test", error);
  ASSERT_TRUE(script) << error;
  input::ScriptPlayer player(*script);
  auto& svc = input::inputServiceOf(engine_);
  svc.addSource([&](input::Input& in) { player.feed(in); });
  ASSERT_TRUE(svc.loadInputMap(engine_));
  emptyScene();
  struct Reader : engine::Component {
    std::vector<std::string> seen;
    void onFrame(float) override {
      auto& in = input::inputOf(engine());
      seen.push_back(std::string(in.keyDown("left shift") ? "down" : "") + (in.keyHeld("left shift") ? "held" : "") +
                     (in.keyUp("left shift") ? "up" : ""));
    }
  };
  auto& r = scene().createObject("R").addComponent<Reader>();
  frames(5);
  EXPECT_EQ(r.seen, (std::vector<std::string>{"", "downheld", "held", "up", ""}));
  EXPECT_GT(input::inputOf(engine_).axisRaw("Flipper_Left"), -0.01f);
}

}  // namespace
