/*
 * Walks a scene and collects set-up faults of lamps, lamp groups and global lamp shows as issues,
 * without changing the scene. checkLampScene runs three independent passes that append to one
 * list: checkLamps for single components, checkGroups for players and their lamp lists, checkShows
 * for the pattern numbers the game manager asks for. The group rules mirror what
 * Manager_Led_Animation does at run time, so a change to its restore order, lamp hand-over or
 * pattern handling needs a matching change here.
 */
#include "lights/lamp_scene_checks.h"

#include <string>

#include "game/Manager_Game.h"
#include "game/scene_check_helpers.h"
#include "lights/Blink.h"
#include "lights/ChangeSpriteRenderer.h"
#include "lights/LedSwitchOff.h"
#include "lights/Manager_Grp_Leds.h"
#include "lights/Manager_Led_Animation.h"
#include "lights/UI_Debug_Led.h"
#include "platform/engine/scene.h"
#include "platform/render/light_component.h"
#include "platform/render/mesh_renderer.h"

namespace pl::lights {
namespace {

using engine::Object;
using engine::SceneIssue;
using Issues = std::vector<SceneIssue>;

// Makes three separate sweeps, one per component type, so one object can collect several issues.
void checkLamps(const engine::Scene& scene, Issues& issues) {
  for (const ChangeSpriteRenderer* l : scene.findComponents<ChangeSpriteRenderer>(true)) {
    const Object& o = l->object();
    if (!o.getComponent<render::MeshRenderer>())
      issues.push_back({o.path(), "has a ChangeSpriteRenderer but no MeshRenderer; the lamp shows through its own "
                                  "renderer's _EmissionColor, add one"});
    // An empty obj_Light is accepted; only a named object without a Light is reported.
    if (l->obj_Light && !l->obj_Light->getComponent<render::Light>())
      issues.push_back({o.path(), "ChangeSpriteRenderer.obj_Light names '" + l->obj_Light->path() +
                                      "', which has no Light; add one or clear the field"});
  }
  for (const LedSwitchOff* s : scene.findComponents<LedSwitchOff>(true))
    if (!s->object().getComponent<ChangeSpriteRenderer>())
      issues.push_back({s->object().path(), "has a LedSwitchOff but no ChangeSpriteRenderer to switch off; add the "
                                            "lamp or remove the LedSwitchOff"});
  for (const Blink* b : scene.findComponents<Blink>(true))
    if (b->object().name() != "Manager_Game")
      issues.push_back({b->object().path(), "carries the Blink clock, which belongs on the object \"Manager_Game\" "
                                            "(the game manager pauses it there); move it"});
}

// The lamps a group plays: its own obj_Led, else those its Manager_Grp_Leds hands over.
const std::vector<Manager_Led_Animation::ObjectRef>* groupLamps(const Manager_Led_Animation& p) {
  // Same precedence as Init_Obj_Led_Animation, which takes the handed list only when its own is
  // empty. Null means that neither source is on the object, as for a mission that hands its lamps
  // over itself.
  if (!p.obj_Led.empty()) return &p.obj_Led;
  if (const auto* g = p.object().getComponent<Manager_Grp_Leds>()) return &g->obj_Led;
  return nullptr;
}

// Reports each bad entry under its index, so a list with two faults gives two issues. The field
// text is passed in because the same test serves the player's list and the Manager_Grp_Leds list.
void checkLampList(const std::string& at, const std::string& field,
                   const std::vector<Manager_Led_Animation::ObjectRef>& lamps, Issues& issues) {
  for (std::size_t k = 0; k < lamps.size(); ++k) {
    const Object* lamp = lamps[k].get();
    if (!lamp)
      issues.push_back({at, field + "[" + std::to_string(k) + "] names no object; name a lamp or remove the entry"});
    else if (!lamp->getComponent<ChangeSpriteRenderer>())
      issues.push_back({at, field + "[" + std::to_string(k) + "] is '" + lamp->path() +
                                "', which has no ChangeSpriteRenderer; it cannot be lit"});
  }
}

void checkGroups(const engine::Scene& scene, Issues& issues) {
  for (const Manager_Led_Animation* p : scene.findComponents<Manager_Led_Animation>(true)) {
    const Object& o = p->object();
    const std::string at = o.path();
    // Mission_Start is looked up by type name, and its onStart hands its lamps to the player just
    // as Manager_Grp_Leds does. Either one is enough.
    const bool mission = game::carriesType(o, "Mission_Start");
    const auto* setup = o.getComponent<Manager_Grp_Leds>();
    if (!mission && !setup)
      issues.push_back({at, "has a Manager_Led_Animation but neither a Manager_Grp_Leds nor a Mission_Start to hand "
                            "it its lamps; add a Manager_Grp_Leds with the lamps"});
    if (!p->obj_Led.empty()) checkLampList(at, "Manager_Led_Animation.obj_Led", p->obj_Led, issues);
    // Each flag adds 0 or 1. b_Mission is left out of the sum because it is on by default and is
    // judged separately below.
    const int modes = p->b_Leds_Grp + p->b_Mission_Leds_Grp + p->b_Mission_Leds_Mission_Part +
                      p->b_extraBall_or_BallSaver + p->b_Multiplier;
    // endPattern tests b_Mission first. A multiplier group that leaves it set would send
    // Init_Leds_State instead of redrawing its multiplier lamps.
    if (p->b_Mission && !mission && modes > 0)
      issues.push_back({at, "Manager_Led_Animation.b_Mission is set (the default) on an object without a "
                            "Mission_Start, so the group's other restore mode never runs; clear b_Mission"});
    else if (modes > 1)
      issues.push_back({at, "Manager_Led_Animation has " + std::to_string(modes) +
                                " restore modes set; only the first one counts, set one"});
    if (p->list_Led_Pattern.empty())
      issues.push_back({at, "Manager_Led_Animation.list_Led_Pattern has no pattern; give at least pattern 0"});
    const auto* lamps = groupLamps(*p);
    // With no list found n is 0, and as no row is shorter than that, the length test below reports
    // nothing for such a group.
    const std::size_t n = lamps ? lamps->size() : 0;
    for (std::size_t i = 0; i < p->list_Led_Pattern.size(); ++i) {
      const auto& rows = p->list_Led_Pattern[i].pattern;
      const std::string name = "Manager_Led_Animation.list_Led_Pattern[" + std::to_string(i) + "]";
      // An empty pattern 0 gets the default chase; any other empty one ends at once.
      if (rows.empty() && i > 0)
        issues.push_back({at, name + " has no rows; it shows nothing and ends at once, give it rows"});
      // Only short rows are reported: with four lamps, "101" leaves lamp 3 dark. Characters beyond
      // the last lamp are never read by the player, so longer rows pass.
      for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].size() < n)
          issues.push_back({at, name + " row " + std::to_string(r) + " \"" + rows[r] + "\" has " +
                                    std::to_string(rows[r].size()) + " characters for " + std::to_string(n) +
                                    " lamps; the lamps past its end stay dark, give one character per lamp"});
    }
  }
  // Starts from the hand-over component this time, which also catches one that has no player
  // beside it. Its list is checked even when the player's own list takes precedence.
  for (const Manager_Grp_Leds* g : scene.findComponents<Manager_Grp_Leds>(true)) {
    const Object& o = g->object();
    if (!o.getComponent<Manager_Led_Animation>())
      issues.push_back({o.path(), "has a Manager_Grp_Leds but no Manager_Led_Animation to play its lamps; add one"});
    if (!o.compareTag("Leds_Groups"))
      issues.push_back({o.path(), "has a Manager_Grp_Leds but is not tagged \"Leds_Groups\"; the game manager pauses "
                                  "such groups and puts them in its default show only by that tag"});
    checkLampList(o.path(), "Manager_Grp_Leds.obj_Led", g->obj_Led, issues);
  }
  // Obj_Grp matters only while Group_Led is set, so a panel for global shows may leave it empty.
  for (const UI_Debug_Led* d : scene.findComponents<UI_Debug_Led>(true))
    if (d->Group_Led && !(d->Obj_Grp && d->Obj_Grp->getComponent<Manager_Led_Animation>()))
      issues.push_back({d->object().path(), "UI_Debug_Led.Group_Led is set but Obj_Grp names no object with a "
                                            "Manager_Led_Animation; set Obj_Grp"});
}

// Every entry of every global show asks its group for a pattern it has.
void checkShows(const engine::Scene& scene, Issues& issues) {
  for (const Manager_Game* m : scene.findComponents<Manager_Game>(true)) {
    for (std::size_t i = 0; i < m->leds_Multi.size(); ++i) {
      const Leds_Pattern_Multi& show = m->leds_Multi[i];
      // Objects and pattern numbers are parallel lists. Three objects with two numbers give two
      // pairs, and the third object is not looked at here.
      const std::size_t n = std::min(show.obj.size(), show.num_pattern.size());
      for (std::size_t j = 0; j < n; ++j) {
        const Object* o = show.obj[j].get();
        const auto* p = o ? o->getComponent<Manager_Led_Animation>() : nullptr;
        if (!p) continue;  // the manager's checks report it
        const int num = show.num_pattern[j];
        // The same range test as in Play_New_Pattern. The sign is checked first, as a negative
        // number would turn into a large one in the cast.
        if (num < 0 || static_cast<std::size_t>(num) >= p->list_Led_Pattern.size())
          issues.push_back({m->object().path(),
                            "Manager_Game.leds_Multi[" + std::to_string(i) + "].num_pattern[" + std::to_string(j) +
                                "] is pattern " + std::to_string(num) + " but '" + o->path() + "' has " +
                                std::to_string(p->list_Led_Pattern.size()) + " patterns; the group ignores it"});
      }
    }
  }
}

}  // namespace

// The order of the passes only decides the order of the issues; none of them uses the result of
// another.
void checkLampScene(const engine::Scene& scene, Issues& issues) {
  checkLamps(scene, issues);
  checkGroups(scene, issues);
  checkShows(scene, issues);
}

PL_REGISTER_SCENE_CHECK(lamps, &checkLampScene);

}  // namespace pl::lights
