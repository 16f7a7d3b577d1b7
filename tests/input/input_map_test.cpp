/*
 * Checks how an input map turns keyboard, pad button and pad axis events into named buttons, axes
 * and shared key states, and how parse reports faulty JSON. The fixture loads the shipped map from
 * the source tree and its tests query it through Input; the other tests parse small inline maps.
 * Events belong to the frame opened by the last beginFrame, which also clears the press and
 * release edges of the frame before, so the place of each beginFrame call decides what the checks
 * see. Tests that need a clean state copy the fixture's map into a new Input.
 */
#include "platform/input/input_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/input/input.h"

namespace pl::input {
namespace {

// A file that cannot be opened gives an empty string and no error here, so SetUp learns of it only
// from the result of parse.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct MapFixture : ::testing::Test {
  Input in;
  void SetUp() override {
    std::string error;
    auto map = InputMap::parse(readFile(std::string(PL_SOURCE_DIR) + "/assets/input.json"), "assets/input.json", error);
    // Guards the dereference of map below. A fatal failure in SetUp also makes gtest skip the test
    // body, so no test runs without a map.
    ASSERT_TRUE(map) << error;
    in.setInputMap(std::move(*map));
    // Opens the first frame, so a test body can apply events at once.
    in.beginFrame();
  }
};

TEST_F(MapFixture, ShippedMapHasTheMenuAndTableNames) {
  for (const char* name : {"Horizontal", "Vertical", "Submit", "Cancel", "Escape", "Start", "Flipper_Left",
                           "Flipper_Right", "Plunger", "Pause_Game", "Change_Camera", "Shake_Left", "Shake_Right",
                           "Shake_Up"})
    EXPECT_NE(in.inputMap().find(name), nullptr) << name;
}

// Tables bound to key names play with a controller: the usual layout holds
// the keys the default bindings name.
TEST_F(MapFixture, ShippedControllerLayoutHoldsTheDefaultKeys) {
  // One controller event and the key it must hold. press.pad is used again below to unplug the
  // same pad.
  struct Case {
    InputEvent press;
    Key key;
  };
  // Slots 0 and 1 both appear, since the layout is not tied to one pad. The triggers sit at 0.8 to
  // be past their press point.
  const Case cases[] = {
      {InputEvent::padButton(0, PadButton::LeftShoulder, true), Key::LeftShift},
      {InputEvent::padButton(0, PadButton::RightShoulder, true), Key::RightShift},
      {InputEvent::padAxis(0, PadAxis::LeftTrigger, 0.8f), Key::LeftShift},
      {InputEvent::padAxis(1, PadAxis::RightTrigger, 0.8f), Key::RightShift},
      {InputEvent::padButton(0, PadButton::A, true), Key::Return},
      {InputEvent::padButton(0, PadButton::Y, true), Key::C},
      {InputEvent::padButton(0, PadButton::DpadLeft, true), Key::R},
      {InputEvent::padButton(0, PadButton::DpadRight, true), Key::T},
      {InputEvent::padButton(0, PadButton::DpadUp, true), Key::F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(keyName(c.key)));
    // A new Input for each case keeps a key held by one press from hiding a missing binding in the
    // next.
    Input fresh;
    fresh.setInputMap(in.inputMap());
    fresh.beginFrame();
    fresh.apply(c.press);
    EXPECT_TRUE(fresh.keyDown(c.key));
    EXPECT_TRUE(fresh.keyHeld(c.key));
    fresh.beginFrame();
    // Unplugging the pad releases a key held by a button or by an axis alike, so the cases need no
    // release event of their own. It comes in a second frame so that the release edge stands apart
    // from the press.
    fresh.apply(InputEvent::padRemoved(c.press.pad));
    EXPECT_TRUE(fresh.keyUp(c.key));
    EXPECT_FALSE(fresh.keyHeld(c.key));
  }
  // Start and Back are the program's own (coin or pause, pause or quit): they hold no table key.
  Input fresh;
  fresh.setInputMap(in.inputMap());
  fresh.beginFrame();
  fresh.apply(InputEvent::padButton(0, PadButton::Start, true));
  fresh.apply(InputEvent::padButton(0, PadButton::Back, true));
  // No key is held, yet both names below report a press, so these entries get it from the pad
  // buttons themselves and not through a key.
  EXPECT_FALSE(fresh.anyKeyHeld());
  EXPECT_TRUE(fresh.buttonDown("Start"));
  EXPECT_TRUE(fresh.buttonDown("Escape"));
}

// The keyboard and a controller holding the same key make one press and one
// release; an axis holds its key only past the press point in its direction.
TEST(ControllerKeys, KeyboardAndControllerShareOneKeyState) {
  std::string error;
  auto map = InputMap::parse(R"({"entries": {}, "controllerKeys": {
      "left shift": {"buttons": ["leftshoulder"]},
      "up": {"axes": ["-lefty"], "pressPoint": 0.6}}})",
                             "m.json", error);
  ASSERT_TRUE(map) << error;
  Input in;
  in.setInputMap(std::move(*map));
  in.beginFrame();
  in.apply(InputEvent::keyDown(Key::LeftShift));
  EXPECT_TRUE(in.keyDown(Key::LeftShift));
  in.beginFrame();
  in.apply(InputEvent::padButton(0, PadButton::LeftShoulder, true));
  // The key was already held by the keyboard, so a second source adds no press edge.
  EXPECT_FALSE(in.keyDown(Key::LeftShift));
  in.beginFrame();
  in.apply(InputEvent::keyUp(Key::LeftShift));
  // The shoulder button still holds the key. The release edge waits until the last source lets go.
  EXPECT_FALSE(in.keyUp(Key::LeftShift));
  EXPECT_TRUE(in.keyHeld(Key::LeftShift));
  in.beginFrame();
  in.apply(InputEvent::padButton(0, PadButton::LeftShoulder, false));
  EXPECT_TRUE(in.keyUp(Key::LeftShift));
  EXPECT_FALSE(in.keyHeld(Key::LeftShift));

  in.beginFrame();
  in.apply(InputEvent::padAxis(0, PadAxis::LeftY, 0.9f));  // pushed down: the other direction
  // The "-lefty" binding flips the sign: 0.9 counts as -0.9, far below the press point of 0.6.
  // Below, -0.59 counts as 0.59 and still falls short, while -0.6 counts as 0.6 and presses, so
  // the point itself is included.
  EXPECT_FALSE(in.keyHeld(Key::Up));
  in.apply(InputEvent::padAxis(0, PadAxis::LeftY, -0.59f));
  EXPECT_FALSE(in.keyHeld(Key::Up));
  in.apply(InputEvent::padAxis(0, PadAxis::LeftY, -0.6f));
  EXPECT_TRUE(in.keyDown(Key::Up));
  // A map without the key lets go of it.
  in.setInputMap(InputMap{});
  // The stick still rests at -0.6, so the change of map alone causes this release, without a new
  // event or frame.
  EXPECT_FALSE(in.keyHeld(Key::Up));
  EXPECT_TRUE(in.keyUp(Key::Up));
  // Losing the focus lets go of both sources.
  in.setInputMap(InputMap::fromEntries({}, {ControllerKey{Key::LeftShift, {PadButton::LeftShoulder}, {}, 0.5f}}));
  // Clears the edges left by the change of map, so the checks below see only the new presses.
  in.beginFrame();
  in.apply(InputEvent::keyDown(Key::LeftShift));
  in.apply(InputEvent::padButton(0, PadButton::LeftShoulder, true));
  in.beginFrame();
  in.apply(InputEvent::focusLost());
  EXPECT_TRUE(in.keyUp(Key::LeftShift));
  EXPECT_FALSE(in.keyHeld(Key::LeftShift));
}

TEST_F(MapFixture, ButtonsFromKeysControllerButtonsAndAxes) {
  // Return feeds both Plunger and Submit: one key may serve several entries, and each reports its
  // own edge.
  in.apply(InputEvent::keyDown(Key::Return));
  EXPECT_TRUE(in.button("Plunger"));
  EXPECT_TRUE(in.buttonDown("Plunger"));
  EXPECT_TRUE(in.buttonDown("Submit"));
  in.beginFrame();
  in.apply(InputEvent::padButton(0, PadButton::A, true));  // second source while held: no new edge
  EXPECT_TRUE(in.button("Plunger"));
  EXPECT_FALSE(in.buttonDown("Plunger"));
  in.beginFrame();
  in.apply(InputEvent::keyUp(Key::Return));
  // Pad button A still holds the entry after the key is up, so the release edge comes only with
  // A's own release.
  EXPECT_TRUE(in.button("Plunger"));
  EXPECT_FALSE(in.buttonUp("Plunger"));
  in.beginFrame();
  in.apply(InputEvent::padButton(0, PadButton::A, false));
  EXPECT_FALSE(in.button("Plunger"));
  EXPECT_TRUE(in.buttonUp("Plunger"));
  in.beginFrame();
  EXPECT_FALSE(in.buttonUp("Plunger"));

  // A tap within one frame is seen as both edges.
  in.apply(InputEvent::keyDown(Key::E));
  in.apply(InputEvent::keyUp(Key::E));
  EXPECT_TRUE(in.buttonDown("Pause_Game"));
  EXPECT_TRUE(in.buttonUp("Pause_Game"));
  // button() tells the state after the last event of the frame, while the two edges remember what
  // happened during it.
  EXPECT_FALSE(in.button("Pause_Game"));

  // A trigger presses the flipper button past the press point (0.5).
  in.beginFrame();
  in.apply(InputEvent::padAxis(0, PadAxis::LeftTrigger, 0.49f));
  EXPECT_FALSE(in.button("Flipper_Left"));
  in.beginFrame();
  in.apply(InputEvent::padAxis(0, PadAxis::LeftTrigger, 0.5f));
  EXPECT_TRUE(in.buttonDown("Flipper_Left"));
}

TEST_F(MapFixture, RawAxesWithDeadZoneInversionAndKeys) {
  struct Case {
    const char* what;
    std::vector<InputEvent> events;
    const char* axis;
    float value;
  };
  // Values past the dead zone come back raw: -0.6 stays -0.6 and is not rescaled. Opposite keys
  // add up, -1 + 1 = 0, but a key against a stick is not summed: D with the stick at -0.6 gives
  // 1.0, not 0.4. In the last case the left trigger is also bound to left shift, and the axis must
  // still read 0.35 instead of the full 1.0 a key gives.
  const Case cases[] = {
      {"rest", {}, "Horizontal", 0.0f},
      {"inside the dead zone", {InputEvent::padAxis(0, PadAxis::LeftX, 0.18f)}, "Horizontal", 0.0f},
      {"past the dead zone: raw value", {InputEvent::padAxis(0, PadAxis::LeftX, -0.6f)}, "Horizontal", -0.6f},
      {"stick y is inverted for Vertical", {InputEvent::padAxis(0, PadAxis::LeftY, 0.5f)}, "Vertical", -0.5f},
      {"key gives full value", {InputEvent::keyDown(Key::Right)}, "Horizontal", 1.0f},
      {"key beats a smaller stick value", {InputEvent::padAxis(0, PadAxis::LeftX, -0.6f), InputEvent::keyDown(Key::D)},
       "Horizontal", 1.0f},
      {"negative key", {InputEvent::keyDown(Key::A)}, "Horizontal", -1.0f},
      {"both keys cancel", {InputEvent::keyDown(Key::A), InputEvent::keyDown(Key::D)}, "Horizontal", 0.0f},
      {"dpad", {InputEvent::padButton(0, PadButton::DpadDown, true)}, "Vertical", -1.0f},
      {"trigger value for the flipper threshold", {InputEvent::padAxis(0, PadAxis::RightTrigger, 0.41f)}, "Flipper_Right", 0.41f},
      {"flipper key", {InputEvent::keyDown(Key::RightShift)}, "Flipper_Right", 1.0f},
      {"a trigger that also holds the flipper key keeps its value",
       {InputEvent::padAxis(0, PadAxis::LeftTrigger, 0.35f)}, "Flipper_Left", 0.35f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input fresh;
    fresh.setInputMap(in.inputMap());
    fresh.beginFrame();
    // All events of a case fall in one frame, in the order listed.
    for (const InputEvent& e : c.events) fresh.apply(e);
    EXPECT_FLOAT_EQ(fresh.axisRaw(c.axis), c.value);
  }
}

TEST_F(MapFixture, UnknownNamesReadFalseAndZeroAndAreLoggedOncePerName) {
  std::vector<std::string> lines;
  // The sink gets the vector through its user pointer, because a lambda passed as a plain function
  // cannot capture it.
  log::setSink([](log::Level, std::string_view l, void* u) { static_cast<std::vector<std::string>*>(u)->emplace_back(l); },
               &lines);
  // Holds a real key, so the "left shift" axis query below would not read zero if key names were
  // accepted as axis names.
  in.apply(InputEvent::keyDown(Key::LeftShift));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(in.button("Fire1"));
    EXPECT_FALSE(in.buttonDown("Fire1"));
    EXPECT_FALSE(in.buttonUp("Fire1"));
    EXPECT_EQ(in.axisRaw("Fire1"), 0.0f);
    EXPECT_EQ(in.axisRaw("left shift"), 0.0f);  // a key name is not a virtual axis
  }
  // Must come before the ASSERT, which leaves the function on failure: the sink would otherwise
  // keep a pointer to a vector that is gone.
  log::setSink(nullptr, nullptr);
  // Fifteen queries use two distinct names, which makes two lines. "Fire1" is asked first, so it
  // is in lines[0].
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"Fire1\""), std::string::npos);
  EXPECT_NE(lines[0].find("assets/input.json"), std::string::npos);
}

TEST(InputMapParse, FaultsNameTheFileEntryAndFix) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  // The rows go from faults of the whole document to faults in an entry, then in the
  // controllerKeys section. Misspelled field and section names must be rejected too, because
  // ignoring them would silently drop a binding.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "expected an object"},
      {R"({"entries": {"Jump": 3}})", "entry \"Jump\""},
      {R"({"entries": {"Jump": {"key": ["space"]}}})", "field \"key\": unknown field; use keys"},
      {R"({"entries": {"Jump": {"keys": ["spacebar"]}}})", "unknown key name \"spacebar\""},
      {R"({"entries": {"Jump": {"keys": "space"}}})", "expected an array"},
      {R"({"entries": {"Jump": {"buttons": ["south"]}}})", "unknown controller button \"south\""},
      {R"({"entries": {"Jump": {"axes": ["-leftz"]}}})", "unknown controller axis \"-leftz\""},
      {R"({"entries": {"Jump": {"deadZone": 1.5}}})", "out of range"},
      {R"({"entries": {"Jump": {"pressPoint": "half"}}})", "expected a number"},
      {R"({"entries": {}, "controlerKeys": {}})", "unknown section \"controlerKeys\""},
      {R"({"entries": {}, "controllerKeys": []})", "\"controllerKeys\": expected an object"},
      {R"({"entries": {}, "controllerKeys": {"shift": {"buttons": ["a"]}}})", "controller key \"shift\": unknown key name"},
      {R"({"entries": {}, "controllerKeys": {"e": {"button": ["a"]}}})", "field \"button\": unknown field"},
      {R"({"entries": {}, "controllerKeys": {"e": {"buttons": ["south"]}}})", "unknown controller button \"south\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(InputMap::parse(c.json, "maps/test.json", error));
    // The path passed to parse must come back in each message, next to the fragment that tells
    // this fault from the others.
    EXPECT_NE(error.find("maps/test.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(InputMapParse, ReadsEveryField) {
  std::string error;
  // "x" stands both as a key and as a negative button, which shows that each list resolves names
  // in its own table. "A" has no fields and is still valid; it is written last so that the sorting
  // shows.
  auto map = InputMap::parse(R"({"entries": {"Steer": {"keys": ["x"], "negativeKeys": ["z"], "buttons": ["b"],
      "negativeButtons": ["x"], "axes": ["-rightx", "righty"], "deadZone": 0.3, "pressPoint": 0.9}, "A": {}}})",
                             "m.json", error);
  ASSERT_TRUE(map) << error;
  ASSERT_EQ(map->entries().size(), 2u);
  EXPECT_EQ(map->entries()[0].name, "A");  // sorted for lookup
  const InputEntry* e = map->find("Steer");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->keys, std::vector<Key>{Key::X});
  EXPECT_EQ(e->negativeKeys, std::vector<Key>{Key::Z});
  EXPECT_EQ(e->buttons, std::vector<PadButton>{PadButton::B});
  EXPECT_EQ(e->negativeButtons, std::vector<PadButton>{PadButton::X});
  ASSERT_EQ(e->axes.size(), 2u);
  // The leading '-' in "-rightx" becomes the invert flag and is not part of the axis name.
  EXPECT_TRUE(e->axes[0].invert);
  EXPECT_EQ(e->axes[0].axis, PadAxis::RightX);
  EXPECT_FALSE(e->axes[1].invert);
  EXPECT_FLOAT_EQ(e->deadZone, 0.3f);
  EXPECT_FLOAT_EQ(e->pressPoint, 0.9f);
  // Entry names are case-sensitive, unlike key names, and a miss gives null.
  EXPECT_EQ(map->find("steer"), nullptr);
}

}  // namespace
}  // namespace pl::input
