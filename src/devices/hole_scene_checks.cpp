// Scene checks for kickout holes, gates, mechanical switches and moving
// parts: what each needs on its own object and of the objects it names.

#include <string>
#include <vector>

#include "devices/Gate.h"
#include "devices/Hole.h"
#include "devices/Target.h"
#include "devices/Toys.h"
#include "devices/device_check_helpers.h"
#include "devices/movingObject.h"
#include "devices/switchMech.h"
#include "lights/ChangeSpriteRenderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_checks.h"
#include "platform/physics/collider.h"

namespace pl::devices {
namespace {

using engine::Object;
using engine::SceneIssue;

// Searches the whole tree below the hole, not just its direct children, and leaves out the hole
// itself.
int spawnChildren(Object& hole) {
  int n = 0;
  // The && is evaluated before the += and yields 0 or 1, so two matching objects make the result
  // 2.
  hole.forEachInTree([&](Object& o) { n += &o != &hole && o.name() == "Spawn_Hole"; }, true);
  return n;
}

// No check returns early, so a hole without a box is still tested for its exit point, tag, sound
// and references.
void checkHole(Object& o, const Hole& h, std::vector<SceneIssue>& issues) {
  const std::string at = o.path();
  // Asks for a box by type, because needCollider would also accept another collider shape.
  auto* box = o.getComponent<physics::BoxCollider>();
  if (!box)
    issues.push_back({at, "has a Hole but no BoxCollider; add one: the ball is caught when it touches the box"});
  else if (box->isTrigger)
    issues.push_back({at, "the Hole's BoxCollider is a trigger volume, so no ball ever touches it; make it solid "
                          "(isTrigger false)"});
  if (spawnChildren(o) == 0)
    issues.push_back({at, "the Hole has no child named \"Spawn_Hole\"; add one at the exit point, its forward axis "
                          "along the shot (until then the hole shoots from its own place along its own forward)"});
  if (!o.compareTag("Hole"))
    issues.push_back({at, "has a Hole but is tagged \"" + std::string(o.tag()) +
                              "\"; tag it \"Hole\" so that the game pauses it and empties it when a game is left"});
  needSource(o, "Hole", h.Sfx_Load_Ball || h.Sfx_Ball_Respawn || h.Sfx_Shoot_Ball, issues);
  checkReport(o, "Hole", h.Parent_Manager, h.functionToCall, issues);
  checkRef<ChangeSpriteRenderer>(o, "Hole.obj_Led", h.obj_Led, "ChangeSpriteRenderer", issues);
  checkRef<Target>(o, "Hole.obj_Target", h.obj_Target, "Target", issues);
  checkRef<Toys>(o, "Hole.Toy_Enter", h.Toy_Enter, "Toys", issues);
  checkRef<Toys>(o, "Hole.Toy_Exit", h.Toy_Exit, "Toys", issues);
  // Separate from the checkRef above, which tests only what obj_Target names: a correct Target
  // still gives an issue while Mission_Kickback is off.
  if (h.obj_Target && !h.Mission_Kickback)
    issues.push_back({at, "Hole.obj_Target is set but Mission_Kickback is off; only a kickback raises its door, set "
                          "Mission_Kickback or clear obj_Target"});
}

void checkHoleScene(const engine::Scene& scene, std::vector<SceneIssue>& issues) {
  for (Hole* h : scene.findComponents<Hole>(true)) checkHole(h->object(), *h, issues);
  // The reverse of the tag test in checkHole, so a tag without the component is found as well as a
  // component without the tag.
  for (Object* o : scene.findAllWithTag("Hole"))
    if (!o->getComponent<Hole>())
      issues.push_back({o->path(), "is tagged \"Hole\" but has no Hole component; add one or change the tag"});

  for (Gate* g : scene.findComponents<Gate>(true)) {
    Object& o = g->object();
    // Needed because checkRef passes over an empty field. A gate gets at most one of the two
    // issues: not set, or set to an object without a Target.
    if (!g->obj_Gate)
      issues.push_back({o.path(), "Gate.obj_Gate is not set; name the gate object (it carries a Target)"});
    checkRef<Target>(o, "Gate.obj_Gate", g->obj_Gate, "Target", issues);
    needCollider(o, "Gate", true, issues);
  }
  for (const switchMech* s : scene.findComponents<switchMech>(true)) {
    Object& o = s->object();
    // A switch must be hit, so its collider has to be solid, while the gate above needs a trigger.
    needCollider(o, "switchMech", false, issues);
    needSource(o, "switchMech", static_cast<bool>(s->Sfx_Hit), issues);
    checkReport(o, "switchMech", s->Parent_Manager, s->functionToCall, issues);
  }
  for (movingObject* m : scene.findComponents<movingObject>(true)) {
    Object& o = m->object();
    // checkToys asks for the same tag, so a pause that goes by this tag reaches toys and moving
    // parts alike.
    if (!o.compareTag("AnimatedObject"))
      issues.push_back({o.path(), "has a movingObject but is tagged \"" + std::string(o.tag()) +
                                      "\"; tag it \"AnimatedObject\" so that the game pause stops it"});
  }
}

}  // namespace

// Registered apart from the devices check; the two share the helpers but neither calls the other.
PL_REGISTER_SCENE_CHECK(holes, &checkHoleScene);

}  // namespace pl::devices
