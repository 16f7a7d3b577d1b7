// Clip sampling, and the faults of broken clip and controller files.

#include "anim_fixture.h"
#include "platform/anim/clip.h"
#include "platform/anim/controller.h"

namespace pl::test {
namespace {

// Checks clips at three depths: sampling a track built by hand, parsing clip and controller text
// held in the tests, and loading scenes that reach such files on disk. Each parser table pairs a
// broken text with a fragment of its error. The loop over it expects a failed parse and an error
// holding both the file name passed in and the fragment. The scene test then checks that the same
// errors survive the way up through the animator.
TEST(ClipSample, StepHoldsAndLinearBlends) {
  anim::Track t;
  t.width = 1;
  // A value is twice its time, so between the keys the linear result is 2 × time: 0.25 gives 0.5
  // and 1.5 gives 3.
  t.keys = {{0, {0}}, {1, {2}}, {2, {4}}};
  struct Case {
    anim::Interpolation interp;
    float time;
    float value;
  };
  // Times -1 and 9 lie outside the keys and must hold the first and last value, 0 and 4. Step
  // changes exactly at a key: 0.999 still gives 0, and 1 gives 2.
  const Case cases[] = {
      {anim::Interpolation::Linear, -1, 0},  {anim::Interpolation::Linear, 0.25f, 0.5f},
      {anim::Interpolation::Linear, 1, 2},   {anim::Interpolation::Linear, 1.5f, 3},
      {anim::Interpolation::Linear, 9, 4},   {anim::Interpolation::Step, 0.25f, 0},
      {anim::Interpolation::Step, 0.999f, 0}, {anim::Interpolation::Step, 1, 2},
      {anim::Interpolation::Step, 1.5f, 2},  {anim::Interpolation::Step, 9, 4},
  };
  for (const Case& c : cases) {
    t.interpolation = c.interp;
    // No case expects -1, so a sample() that writes nothing fails.
    float v = -1;
    t.sample(c.time, &v);
    EXPECT_FLOAT_EQ(v, c.value) << (c.interp == anim::Interpolation::Step ? "step" : "linear") << " at " << c.time;
  }
}

TEST(ClipSample, KeysAtTheSameTimeJumpWithoutDividingByZero) {
  anim::Track t;
  t.width = 1;
  // The two keys at time 1 span no time, so a blend between them would divide by 0. At time 1 the
  // later key wins and gives 5. At 0.5 the blend runs towards the earlier one: 0.5, where blending
  // towards 5 would give 2.5.
  t.keys = {{0, {0}}, {1, {1}}, {1, {5}}, {2, {5}}};
  float v = -1;
  t.sample(1, &v);
  EXPECT_FLOAT_EQ(v, 5);
  t.sample(0.5f, &v);
  EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST(ClipFile, LengthDefaultsToTheLastKeyOrEvent) {
  std::string error;
  // No length is given: the last key is at 0.4 and the last event at 0.7, so the length is 0.7.
  // The events are listed out of order to make the sorting show.
  auto clip = anim::parseClip(R"({"tracks": [{"target": "scale", "keys": [{"time": 0.4, "value": [1, 1, 1]}]}],
                                  "events": [{"time": 0.7, "message": "A"}, {"time": 0.2, "message": "B", "arg": 1.5}]})",
                              "anim/x.clip.json", error);
  // Stops the test here, because the lines below dereference the clip.
  ASSERT_TRUE(clip) << error;
  EXPECT_FLOAT_EQ(clip->length, 0.7f);
  ASSERT_EQ(clip->events.size(), 2u);
  EXPECT_EQ(clip->events[0].message, "B");  // sorted by time
  // The argument has to move with its event when the events are sorted.
  EXPECT_FLOAT_EQ(clip->events[0].arg().asFloat(), 1.5f);
}

struct BadFile {
  const char* text;
  const char* reason;  // part of the error after the file name
};

TEST(ClipFile, FaultsNameTheFileThePlaceAndTheReason) {
  // Places count from 0, so a second key at 0.5 after one at 1 is reported at keys/1. A looping
  // clip with no tracks or events has a length of 0 and is refused. 1e999 is too large for a
  // double and fails as JSON, before any check of the event's time.
  const BadFile cases[] = {
      {"{", "not valid JSON"},
      {"[]", "/: an object"},
      {R"({"lenght": 1})", "/lenght: an unknown key"},
      {R"({"loop": true})", "/length: a length above 0 for a looping clip"},
      {R"({"length": -1})", "/length: a length of 0 or more"},
      {R"({"tracks": [{"target": "colour", "keys": [{"time": 0, "value": 1}]}]})", "/tracks/0/target:"},
      {R"({"tracks": [{"target": "position", "keys": []}]})", "/tracks/0/keys: at least one key"},
      {R"({"tracks": [{"target": "position", "keys": [{"time": 0, "value": [1, 2]}]}]})",
       "/tracks/0/keys/0/value: a list of 3 numbers"},
      {R"({"tracks": [{"target": "position", "keys": [{"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}]})",
       "/tracks/0/keys/1/time: keys in time order"},
      {R"({"tracks": [{"target": "position", "interpolation": "cubic", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
       "/tracks/0/interpolation:"},
      {R"({"tracks": [{"component": "Probe", "property": "shine", "keys": [{"time": 0, "value": 1}]}]})",
       "/tracks/0/property: an animatable property; registered:"},
      {R"({"tracks": [{"component": "Probe", "property": "glow", "keys": [{"time": 0, "value": "#12"}]}]})",
       "/tracks/0/keys/0/value: a colour"},
      {R"({"length": 1, "events": [{"time": 2, "message": "A"}]})", "/events/0/time: a time within the clip's length"},
      {R"({"events": [{"time": 0, "message": ""}]})", "/events/0/message: a message name"},
      {R"({"events": [{"time": 0, "message": "A", "arg": [1]}]})", "/events/0/arg: an int, a number or a string"},
      {R"({"events": [{"time": 1e999, "message": "A"}]})", "not valid JSON"},
  };
  for (const BadFile& c : cases) {
    std::string error;
    EXPECT_FALSE(anim::parseClip(c.text, "anim/bad.clip.json", error)) << c.text;
    EXPECT_NE(error.find("anim/bad.clip.json: "), std::string::npos) << error;
    // A match anywhere in the error is enough, so a row may give only the place, such as
    // "/tracks/0/target:".
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
  }
}

TEST(ControllerFile, FaultsNameTheFileThePlaceAndTheReason) {
  const char* states = R"("states": [{"name": "A"}, {"name": "B"}])";
  // Puts two valid states in front of the given members, so that only those members can be at
  // fault: "defaultState": "C" becomes an object with states A and B and a default that names
  // neither.
  auto with = [&](const std::string& rest) { return "{" + std::string(states) + (rest.empty() ? "" : ", " + rest) + "}"; };
  // The pairs own their text, because with() returns a temporary string and a pointer into it
  // would dangle. The default 18446744073709551615 is whole, unlike 1.5, but too large, so it has
  // its own reason.
  const std::string cases[][2] = {
      {"not json", "not valid JSON"},
      {"{}", "/states: a list"},
      {R"({"states": []})", "/states: at least one state"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name: a name not used by another state"},
      {with(R"("defaultState": "C")"), "/defaultState: the name of a state"},
      {with(R"("parameters": [{"name": "P", "type": "float"}])"), "/parameters/0/type: \"bool\" or \"int\""},
      {with(R"("parameters": [{"name": "P", "type": "int", "default": 1.5}])"), "/parameters/0/default: a whole number"},
      {with(R"("parameters": [{"name": "P", "type": "int", "default": 18446744073709551615}])"),
       "/parameters/0/default: a whole number of at most"},
      {with(R"("transitions": [{"from": "A", "to": "Z", "exitTime": 1}])"), "/transitions/0/to: the name of a state"},
      {with(R"("transitions": [{"from": "A", "to": "B"}])"), "/transitions/0: \"exitTime\" or at least one condition"},
      {with(R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Q", "equals": 1}]}])"),
       "/transitions/0/conditions/0/parameter: a declared parameter"},
      {with(R"("parameters": [{"name": "P", "type": "bool"}],
               "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", "greater": 1}]}])"),
       "/transitions/0/conditions/0/greater: \"equals\" or \"notEquals\""},
      {with(R"("parameters": [{"name": "P", "type": "int"}],
               "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", "less": 1, "equals": 2}]}])"),
       "/transitions/0/conditions/0: exactly one of"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(anim::parseController(c[0], "anim/bad.controller.json", error)) << c[0];
    EXPECT_NE(error.find("anim/bad.controller.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c[1]), std::string::npos) << "got: " << error;
  }
}

class BrokenFiles : public AnimFixture {};

// A scene whose animator names a missing or broken controller or clip does
// not load, and the fault says which file and why.
TEST_F(BrokenFiles, SceneLoadReportsTheFileAndTheReason) {
  write("anim/bad.clip.json", R"({"tracks": [{"target": "position", "keys": []}]})");
  write("anim/uses_bad.controller.json", R"({"states": [{"name": "S", "clip": "anim/bad.clip.json"}]})");
  write("anim/uses_missing.controller.json", R"({"states": [{"name": "S", "clip": "anim/missing.clip.json"}]})");
  write("anim/broken.controller.json", R"({"states": [{"name": "S"}], "transitions": 3})");
  // Neither anim/missing.clip.json nor anim/none.controller.json is written above; those rows need
  // only the file's name in the fault.
  const std::string cases[][2] = {
      {"anim/uses_bad.controller.json", "anim/bad.clip.json: /tracks/0/keys: at least one key"},
      {"anim/uses_missing.controller.json", "anim/missing.clip.json"},
      {"anim/broken.controller.json", "anim/broken.controller.json: /transitions: a list"},
      {"anim/none.controller.json", "anim/none.controller.json"},
      {"../outside.json", "outside.json"},
  };
  for (const auto& c : cases) {
    auto faults = faultsOf(R"({"objects": [{"name": "Thing", "components": [{"type": "Animator", "controller": ")" +
                           c[0] + R"("}]}]})");
    // Exactly one fault: a broken clip must not be reported a second time for the controller that
    // uses it.
    ASSERT_EQ(faults.size(), 1u) << c[0];
    EXPECT_NE(faults[0].text().find(c[1]), std::string::npos) << faults[0].text();
    // The path stays on the scene's controller field even when the broken file is a clip behind
    // it; the text names that file.
    EXPECT_EQ(faults[0].jsonPath, "/objects/0/components/0/controller");
  }
}

}  // namespace
}  // namespace pl::test
