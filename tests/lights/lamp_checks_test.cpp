// The lamp scene checks: each fault names its object and the field to fix;
// a sound lamp set-up gives none.

#include "lights/lamp_scene_checks.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_loader.h"
#include "support/scene_fixture.h"

namespace {

// Loads a scene from text and runs the lamp checks on it. Faults of the loader and issues of the
// checks are kept apart: the first fail the test at once, the second are returned for the test to
// judge.
class LampChecksTest : public pl::test::SceneFixture {
 protected:
  std::vector<pl::engine::SceneIssue> issuesOf(const std::string& json) {
    auto r = pl::engine::loadSceneFromText(engine_, json, "test.json", "Checks");
    // Without this, a mistake in the test's own JSON could stop the scene from loading, leave the
    // list empty and look like a scene without issues.
    for (const auto& f : r.faults) ADD_FAILURE() << f.text();
    std::vector<pl::engine::SceneIssue> issues;
    if (r.ok()) pl::lights::checkLampScene(*r.scene, issues);
    return issues;
  }
  static bool has(const std::vector<pl::engine::SceneIssue>& issues, const std::string& object,
                  const std::string& text) {
    // The object name must match exactly, but the text may be any part of the message, so
    // expectations need to quote only the telling piece.
    for (const auto& i : issues)
      if (i.object == object && i.message.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LampChecksTest, ASoundGroupHasNoIssue) {
  // The scene holds several cases that must stay allowed: pattern 0 has no rows, lamp B has no
  // light, and only lamp A has a `LedSwitchOff`. The show asks for pattern 1 of 2, and each row
  // has two characters for two lamps.
  const auto issues = issuesOf(R"({"objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "leds_Multi": [{"obj": ["G"], "num_pattern": [1]}]},
                                             {"type": "Blink"}]},
    {"name": "G", "tag": "Leds_Groups", "components": [
      {"type": "Manager_Led_Animation", "b_Mission": false, "b_Leds_Grp": true,
       "list_Led_Pattern": [{"pattern": []}, {"pattern": ["10", "01"]}]},
      {"type": "Manager_Grp_Leds", "obj_Led": ["A", "B"]}]},
    {"name": "A", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer", "obj_Light": "Bulb"},
                                 {"type": "LedSwitchOff"}]},
    {"name": "B", "components": [{"type": "MeshRenderer"}, {"type": "ChangeSpriteRenderer"}]},
    {"name": "Bulb", "components": [{"type": "Light"}]}]})");
  // Reporting each issue, rather than checking for an empty list, shows in the log which check
  // misfired.
  for (const auto& i : issues) ADD_FAILURE() << i.object << ": " << i.message;
}

TEST_F(LampChecksTest, FaultsNameTheObjectAndTheField) {
  // The null entry in `obj_Led` still counts as a lamp position, which is why the row "1" is
  // judged against 3 lamps. Here the pattern without rows is at index 1 and is a fault, unlike the
  // empty pattern 0 of the sound scene.
  const auto issues = issuesOf(R"({"objects": [
    {"name": "Manager_Game", "components": [{"type": "Manager_Game", "leds_Multi": [{"obj": ["G"], "num_pattern": [4]}]}]},
    {"name": "G", "components": [
      {"type": "Manager_Led_Animation", "b_Multiplier": true, "list_Led_Pattern": [{"pattern": ["1"]}, {"pattern": []}]},
      {"type": "Manager_Grp_Leds", "obj_Led": ["A", "Plain", null]}]},
    {"name": "Lonely", "components": [{"type": "Manager_Led_Animation"}]},
    {"name": "A", "components": [{"type": "ChangeSpriteRenderer", "obj_Light": "Plain"}, {"type": "LedSwitchOff"}]},
    {"name": "Plain", "components": [{"type": "LedSwitchOff"}]},
    {"name": "Clock", "components": [{"type": "Blink"}]}]})");
  struct Expect {
    const char* object;
    const char* text;
  };
  // One object can collect several issues (G has six here), so each is looked up on its own. Only
  // their presence is tested: further issues or another order would not fail.
  for (const Expect e : {
           Expect{"A", "no MeshRenderer"},
           Expect{"A", "ChangeSpriteRenderer.obj_Light names 'Plain', which has no Light"},
           Expect{"Plain", "LedSwitchOff but no ChangeSpriteRenderer"},
           Expect{"Clock", "belongs on the object \"Manager_Game\""},
           Expect{"G", "b_Mission is set (the default) on an object without a Mission_Start"},
           Expect{"G", "list_Led_Pattern[0] row 0 \"1\" has 1 characters for 3 lamps"},
           Expect{"G", "list_Led_Pattern[1] has no rows"},
           Expect{"G", "not tagged \"Leds_Groups\""},
           Expect{"G", "Manager_Grp_Leds.obj_Led[1] is 'Plain', which has no ChangeSpriteRenderer"},
           Expect{"G", "Manager_Grp_Leds.obj_Led[2] names no object"},
           Expect{"Lonely", "neither a Manager_Grp_Leds nor a Mission_Start"},
           Expect{"Manager_Game", "leds_Multi[0].num_pattern[0] is pattern 4 but 'G' has 2 patterns"},
       })
    EXPECT_TRUE(has(issues, e.object, e.text)) << e.object << ": " << e.text;
}

}  // namespace
