/*
 * Tests the text format for scripted input, its playback and its recording. A script is parsed
 * into items, each with a frame number and an event, and ScriptPlayer feeds an Input the items of
 * its current frame, so beginFrame must run before feed. The replay test records one run, turns it
 * into text, parses that and plays it again, then compares both runs through the text that
 * snapshot makes of each frame.
 */
#include "platform/input/script.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace pl::input {
namespace {

// Fifteen events over frames 0 to 9; '#' starts a comment on its own line or after an event. Some
// events have nothing to act on, such as the right button's release and the cancel of finger 2,
// and must still parse and play.
constexpr const char* kScript = R"(# a short session
0 screen 1080 1920
0 key down left shift
2 key up left shift
3 pad 0 axis righttrigger 0.75
3 pad 1 down start
4 touch down 5 100.5 200
5 touch move 5 110 200   # drag
6 touch up 5 110 201
6 mouse move 3 4
7 pad 1 up start
7 pad 1 removed
8 mouse down left 10 20
8 mouse up right 10 20
9 touch cancel 2
9 focus lost
)";

// Everything a frame exposes, as text, to compare runs.
std::string snapshot(const Input& in) {
  std::string s = std::to_string(in.frame()) + ":";
  for (int k = 1; k < kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    // Keys without state or edges are left out, which keeps a failed comparison readable.
    if (in.keyHeld(key) || in.keyDown(key) || in.keyUp(key))
      s += std::string(keyName(key)) + (in.keyHeld(key) ? "H" : "") + (in.keyDown(key) ? "D" : "") + (in.keyUp(key) ? "U" : "") + ",";
  }
  // std::to_string prints six decimals, so smaller differences do not show here; the float test
  // below checks exact values.
  s += "t" + std::to_string(in.padAxis(PadAxis::RightTrigger)) + (in.padButtonHeld(PadButton::Start) ? "S" : "");
  for (const Touch& t : in.touches())
    s += "|" + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
         std::to_string(t.position.x) + "," + std::to_string(t.position.y);
  s += "|" + std::to_string(in.screenWidth()) + "x" + std::to_string(in.screenHeight());
  return s;
}

// Frames count from 0, so the number of frames must be greater than the script's last frame
// number, or the finished check fails. A null recorder means the run is not recorded.
std::vector<std::string> play(const InputScript& script, int frames, InputRecorder* recorder = nullptr) {
  Input in;
  in.setRecorder(recorder);
  ScriptPlayer player(script);
  std::vector<std::string> out;
  for (int f = 0; f < frames; ++f) {
    in.beginFrame();
    player.feed(in);
    out.push_back(snapshot(in));
  }
  EXPECT_TRUE(player.finished());
  return out;
}

TEST(InputScript, PlaysEventsAtTheirFrames) {
  std::string error;
  auto script = InputScript::parse(kScript, "replays/a.txt", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->items().size(), 15u);

  Input in;
  ScriptPlayer player(*script);
  // The first call plays frame 0, so the checks after the n-th call belong to script frame n - 1.
  auto frame = [&] {
    in.beginFrame();
    player.feed(in);
  };
  frame();
  EXPECT_TRUE(in.keyDown("left shift"));
  EXPECT_EQ(in.orientation(), Orientation::Portrait);
  frame();
  EXPECT_TRUE(in.keyHeld("left shift"));
  EXPECT_FALSE(in.keyDown("left shift"));
  frame();
  EXPECT_TRUE(in.keyUp("left shift"));
  frame();
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::RightTrigger), 0.75f);
  EXPECT_TRUE(in.padButtonDown(PadButton::Start, 1));
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(0).position, Vec2(100.5f, 200));
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.mousePosition(), Vec2(3, 4));
  frame();
  EXPECT_FALSE(in.padButtonHeld(PadButton::Start));
  EXPECT_EQ(in.touchCount(), 0);
  frame();
  EXPECT_EQ(in.touchCount(), 1);  // mouse as touch
  frame();
  // The left button from frame 8 has no release in the script, so losing the focus is what cancels
  // its touch.
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Cancelled);
  EXPECT_TRUE(player.finished());
}

TEST(InputScript, RecordingReplaysIdentically) {
  std::string error;
  auto script = InputScript::parse(kScript, "a.txt", error);
  ASSERT_TRUE(script) << error;
  InputRecorder recorder;
  const std::vector<std::string> live = play(*script, 12, &recorder);
  // The recorder also keeps events that changed nothing, so the counts match.
  EXPECT_EQ(recorder.script().items().size(), script->items().size());

  const std::string text = recorder.script().toText();
  auto reloaded = InputScript::parse(text, "recorded.txt", error);
  ASSERT_TRUE(reloaded) << error << "\n" << text;
  // Writing the parsed text again must give the same text, so saving a recording repeatedly does
  // not alter it.
  EXPECT_EQ(reloaded->toText(), text);
  EXPECT_EQ(play(*reloaded, 12), live);
}

TEST(InputScript, FloatsRoundTripExactly) {
  InputScript s;
  // These values need more digits than a default float print gives; 1/3 has no finite decimal form
  // at all.
  s.add(0, InputEvent::padAxis(0, PadAxis::LeftX, 0.1f + 1e-7f));
  s.add(1, InputEvent::touch(InputEvent::Type::TouchDown, -42, {1.0f / 3.0f, 12345.678f}));
  std::string error;
  auto back = InputScript::parse(s.toText(), "x", error);
  ASSERT_TRUE(back) << error;
  // Compared with EXPECT_EQ and not EXPECT_FLOAT_EQ, since a replay must get the very same value.
  EXPECT_EQ(back->items()[0].event.value, s.items()[0].event.value);
  EXPECT_EQ(back->items()[1].event.position, s.items()[1].event.position);
  EXPECT_EQ(back->items()[1].event.finger, -42);
}

TEST(InputScript, FaultsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"x key down e", ":1: expected a frame number"},
      {"\n0 key press e", ":2: expected 'key down"},
      {"0 key down hyper", "unknown key name 'hyper'"},
      {"0 pad 9 down a", "slot 0-3"},
      {"0 pad 0 down south", "unknown controller button"},
      {"0 pad 0 axis leftx", "axis value"},
      {"0 touch down 1 5", "x and y"},
      {"0 mouse down thumb 1 1", "left, right or middle"},
      {"0 screen -1 5", "width"},
      {"0 jump", "unknown event 'jump'"},
      {"5 key down e\n2 key up e", "keep the lines in frame order"},
      {"0 focus lost now", "unexpected text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, "replays/bad.txt", error));
    EXPECT_NE(error.find("replays/bad.txt:"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(InputScript, PlayerStartedLateSkipsPastFrames) {
  std::string error;
  auto script = InputScript::parse("0 key down a\n3 key down b\n", "s", error);
  ASSERT_TRUE(script);
  Input in;
  ScriptPlayer player(*script);
  // Three calls reach frame 2. The first feed then drops the event of frame 0 instead of playing
  // it late, and the event of frame 3 still arrives on time.
  for (int i = 0; i < 3; ++i) in.beginFrame();
  player.feed(in);  // frame 2: frame 0's event is past
  EXPECT_FALSE(in.keyHeld(Key::A));
  in.beginFrame();
  player.feed(in);
  EXPECT_TRUE(in.keyDown(Key::B));
}

}  // namespace
}  // namespace pl::input
