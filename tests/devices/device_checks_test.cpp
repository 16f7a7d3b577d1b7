// The device scene checks: colliders, partners and list lengths of scoring
// devices and toys, each fault naming its object and field.

#include "devices/device_scene_checks.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_loader.h"
#include "support/scene_fixture.h"

namespace {

// Loads one scene of deliberately incomplete devices, runs the device checks over it once, and
// looks up each expected fault in the collected issues. Only presence is tested: additional issues
// or a different order do not fail the test.
class DeviceChecksTest : public pl::test::SceneFixture {};

TEST_F(DeviceChecksTest, FaultsNameTheObjectAndTheField) {
  // The objects differ in just the detail under test. Sling has a trigger box where a solid one is
  // wanted, and Lane the reverse. "Nowhere" does exist but carries no components, so Gate's
  // reference fails for the missing Spinner_Rotation, not for an unknown name. Laps sets no layer
  // and is reported on layer 0.
  auto r = pl::engine::loadSceneFromText(engine_, R"({"objects": [
    {"name": "Bumper", "components": [{"type": "Bumper_js", "Toys": ["Toy", "Toy"], "AnimNums": [1],
                                        "Sfx_Hit": "sounds/bumper_hit.wav", "obj_Led": "Toy"}]},
    {"name": "Toy", "components": [{"type": "Toys", "Mode_Particle": true, "_trigger": true}]},
    {"name": "Sling", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Slingshot", "functionToCall": ""}]},
    {"name": "Drop", "position": [0, 0.05, 0], "components": [{"type": "BoxCollider"}, {"type": "Target"}]},
    {"name": "Lane", "components": [{"type": "BoxCollider"}, {"type": "Rollovers", "Parent_Manager": ["Nowhere"]}]},
    {"name": "Nowhere"},
    {"name": "Flap", "components": [{"type": "Spinner_Rotation"}]},
    {"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Spinner_Trigger", "obj_Spinner": "Nowhere"}]},
    {"name": "Laps", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Spinner_LapCounter"}]},
    {"name": "Rail", "components": [{"type": "BoxCollider"}, {"type": "CollisionSound", "b_Flipper": true}]},
    {"name": "Eye", "components": [{"type": "Toy_Skull_Eye_LookAt_Ball", "b_follow": false}]}]})",
                                                 "test.json", "Checks");
  // Prints every load fault without stopping, so a broken scene shows all its reasons before the
  // assertion below ends the test.
  for (const auto& f : r.faults) ADD_FAILURE() << f.text();
  // Must stay fatal: r.scene is dereferenced next.
  ASSERT_TRUE(r.ok());
  std::vector<pl::engine::SceneIssue> issues;
  pl::devices::checkDeviceScene(*r.scene, issues);
  struct Expect {
    const char* object;
    // A fragment of the message, so the wording around it may change freely.
    const char* text;
  };
  for (const Expect e : {
           Expect{"Bumper", "Bumper_js but no solid collider"},
           Expect{"Bumper", "Bumper_js has a sound but the object has no AudioSource"},
           Expect{"Bumper", "Bumper_js.Toys has 2 toys but AnimNums 1 animation numbers"},
           Expect{"Bumper", "Bumper_js.obj_Led names 'Toy', which has no ChangeSpriteRenderer"},
           Expect{"Toy", "Toys.Mode_Particle is set but the object has no ParticleSystem"},
           Expect{"Toy", "Toys._trigger is set but the object has no BoxCollider"},
           Expect{"Toy", "not tagged \"AnimatedObject\""},
           Expect{"Sling", "Slingshot but no solid collider"},
           Expect{"Sling", "Slingshot.functionToCall is empty"},
           Expect{"Drop", "neither ActivatePosY"},
           Expect{"Lane", "Rollovers but no trigger collider"},
           Expect{"Flap", "no HingeJoint"},
           Expect{"Flap", "not tagged \"spinner\""},
           Expect{"Gate", "Spinner_Trigger.obj_Spinner names no object with a Spinner_Rotation"},
           Expect{"Laps", "Spinner_LapCounter on layer 0"},
           Expect{"Rail", "CollisionSound.b_Flipper is set but Flipper names no object"},
           Expect{"Eye", "target_Fixed is not set"},
       }) {
    bool found = false;
    // Object and text must match within the same issue; a right message under another object's
    // name does not count.
    for (const auto& i : issues) found = found || (i.object == e.object && i.message.find(e.text) != std::string::npos);
    // Non-fatal, so one run lists all the missing faults.
    EXPECT_TRUE(found) << e.object << ": " << e.text;
  }
}

}  // namespace
