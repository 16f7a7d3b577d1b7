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

// Input is taken before the frame's physics, and each event reaches the
// physics step that covers its moment in the frame: with 2 ms steps a key
// that goes down 10.1 ms into a frame is held from the step that ends at
// 12 ms. The per-frame work sees the whole frame (edges included), also in
// a frame without steps.
TEST_F(InputFrames, EachEventReachesThePhysicsStepWhereItHappened) {
  auto& svc = input::inputServiceOf(engine_);
  std::vector<input::InputEvent> next;
  svc.addSource([&](input::Input& in) {
    for (const auto& e : next) in.apply(e);
    next.clear();
  });
  emptyScene();
  struct Probe : engine::Component {
    std::string steps, frames;
    void onStep(float) override { steps += input::inputOf(engine()).keyHeld(input::Key::Space) ? 'H' : '-'; }
    void onFrame(float) override {
      const auto& in = input::inputOf(engine());
      frames += std::string(in.keyDown(input::Key::Space) ? "d" : "") + (in.keyHeld(input::Key::Space) ? "h" : "") +
                (in.keyUp(input::Key::Space) ? "u" : "") + "|";
      steps += '|';
    }
  };
  auto& p = scene().createObject("P").addComponent<Probe>();
  const auto at = [](input::InputEvent e, float seconds) {
    e.at = seconds;
    return e;
  };
  frames(1);  // 8 steps; 0.67 ms carry into the next frame
  p.steps.clear();
  p.frames.clear();
  // Down at 10.1 ms, up at 14.1 ms, given out of order: the service sorts them.
  next = {at(input::InputEvent::keyUp(input::Key::Space), 0.0141f), at(input::InputEvent::keyDown(input::Key::Space), 0.0101f)};
  frames(1);
  // The carried 0.67 ms moves this frame's step ends to 1.33, 3.33, ... 15.33 ms.
  EXPECT_EQ(p.steps, "-----HH-|");
  EXPECT_EQ(p.frames, "du|");
  // Held across frames; a key at the frame's start reaches its first step.
  next = {input::InputEvent::keyDown(input::Key::Space)};
  frames(1);
  EXPECT_EQ(p.steps.substr(p.steps.size() - 9), "HHHHHHHH|");
  // A frame without steps (time stopped) still hands every event to the per-frame work.
  scene().time().timeScale = 0;
  next = {at(input::InputEvent::keyUp(input::Key::Space), 0.005f)};
  frames(1);
  EXPECT_EQ(p.frames.substr(p.frames.size() - 2), "u|");
  EXPECT_EQ(p.steps.back(), '|');
}

// A recording keeps each event's time in the frame, so a replay reaches the same steps.
TEST(InputScriptText, EventTimesInTheFrameRoundTrip) {
  std::string error;
  auto script = input::InputScript::parse("3@0.0101 key down left shift\n3 key up left shift\n", "t", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->items().size(), 2u);
  EXPECT_EQ(script->items()[0].event.at, 0.0101f);
  EXPECT_EQ(script->items()[1].event.at, 0.0f);
  EXPECT_EQ(script->toText(), "3@0.0101 key down left shift\n3 key up left shift\n");
  EXPECT_FALSE(input::InputScript::parse("3@-1 key down a\n", "t", error));
  EXPECT_NE(error.find("after '@'"), std::string::npos) << error;
}

}  // namespace
