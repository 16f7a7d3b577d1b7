/*
 * Inspects a table scene and appends one SceneIssue for each limit it finds broken.
 * checkManagerScene is the entry point: it takes the first Manager_Game found, checks that
 * component's fields itself and passes the scene on to the helpers for the ball, drain, flippers
 * and bindings. A failed check does not stop the later ones, so a single run gathers the issues of
 * all areas; only a scene without a manager ends it early. An issue with an empty path concerns
 * the scene as a whole rather than one object.
 */
#include "game/manager_scene_checks.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "devices/Flippers.h"
#include "devices/Spring_Launcher.h"
#include "game/Manager_Game.h"
#include "game/Manager_Input_Setting.h"
#include "game/MultiBall.h"
#include "game/Pinball_TriggerForBall.h"
#include "platform/engine/engine.h"
#include "game/scene_check_helpers.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/input_map.h"
#include "platform/input/keys.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace pl::game {
namespace {

// Matches by registered type name, so the component's header is not needed here. A misspelt name
// would still compile and then match no object.
bool carries(const engine::Object& o, std::string_view typeName) { return carriesType(o, typeName); }

// Works in one direction only: a tagged object must carry the component, while a component on an
// untagged object is not reported.
void checkTagged(const engine::Scene& scene, std::string_view tag, std::string_view typeName,
                 std::vector<engine::SceneIssue>& issues) {
  for (engine::Object* o : scene.findAllWithTag(tag)) {
    if (carries(*o, typeName)) continue;
    issues.push_back({o->path(), "is tagged \"" + std::string(tag) + "\" but has no " + std::string(typeName) +
                                     " component; add one or change the tag"});
  }
}

void checkShowNumber(const Manager_Game& m, const char* field, int show, const std::string& at,
                     std::vector<engine::SceneIssue>& issues) {
  // Valid numbers run from 0 to size - 1: with 3 shows, 2 passes, while 3 and -1 are reported.
  if (show >= 0 && static_cast<std::size_t>(show) < m.leds_Multi.size()) return;
  issues.push_back({at, std::string("Manager_Game.") + field + " is lamp show " + std::to_string(show) +
                            " but leds_Multi has " + std::to_string(m.leds_Multi.size()) +
                            " shows; add the show or use a number from 0 to " +
                            std::to_string(static_cast<int>(m.leds_Multi.size()) - 1)});
}

// Passed where an issue is to be a warning; issues pushed without it take SceneIssue's default
// level.
constexpr auto kWarning = engine::IssueLevel::Warning;

// The drain: a trigger volume with Pinball_TriggerForBall that hands balls to the manager.
void checkDrain(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  const auto drains = scene.findComponents<Pinball_TriggerForBall>(true);
  if (drains.empty()) {
    issues.push_back({"", "has no drain: add an object at the bottom of the table with a trigger collider "
                          "(isTrigger true) and a Pinball_TriggerForBall; without it no ball ever ends"});
    return;
  }
  for (const Pinball_TriggerForBall* d : drains) {
    // One trigger collider anywhere in the object's tree is enough, even beside solid ones. The
    // two flags also choose the message: solid alone means a collider of the wrong kind, neither
    // means no collider at all.
    bool trigger = false, solid = false;
    d->object().forEachInTree([&](engine::Object& o) {
      // The conditional yields one of the two flags itself, and the assignment sets that one; a
      // flag once set stays set for the rest of the tree.
      for (const physics::Collider* c : o.getComponents<physics::Collider>()) (c->isTrigger ? trigger : solid) = true;
    }, true);
    if (trigger) continue;
    issues.push_back({d->object().path(), solid ? "carries the drain (Pinball_TriggerForBall) but its collider is not a "
                                                  "trigger, so balls bounce off it; set isTrigger on its collider"
                                                : "carries the drain (Pinball_TriggerForBall) but no collider; add a "
                                                  "collider with isTrigger true where balls leave the table"});
  }
}

// The ball template: a continuous sphere body the game can serve, drain and find.
void checkBallTemplate(const engine::Scene& scene, const Manager_Game& m, std::vector<engine::SceneIssue>& issues) {
  if (!m.ball) return;  // named by the caller
  // The copies are built in a scratch scene, so body, collider and tag can be read from a real
  // object without adding a ball to the checked scene. The scratch scene ends with this function,
  // so `ball` must not be kept beyond it.
  engine::Scene scratch(scene.engine(), "ball check");
  engine::Object* ball = nullptr;
  // There is no break, so if two templates shared the name, the last one would be checked.
  for (const auto& [name, root] : engine::buildTemplateCopies(scene, scratch))
    if (name == m.ball.name()) ball = root;
  if (!ball) return;  // the loader named why it does not build
  const std::string where = "template \"" + m.ball.name() + "\"";
  const auto* body = ball->getComponent<physics::RigidBody>();
  if (!body) {
    issues.push_back({where, "is the ball (Manager_Game.ball) but has no RigidBody on its root; add one "
                             "(mass about 0.08, continuous true)"});
  } else if (!body->continuous) {
    // Discrete collision tests look only at the position after each step. At 5 m/s and 60 steps
    // per second a ball moves about 8 cm per step, enough to skip a thin wall; continuous
    // detection covers the path between.
    issues.push_back({where, "RigidBody.continuous is false: a fast ball can pass through thin walls and bats; set "
                             "it to true", kWarning});
  }
  if (!ball->getComponent<physics::SphereCollider>())
    issues.push_back({where, "is the ball but has no SphereCollider on its root; add one with the ball's radius"});
  // Pinball_TriggerForBall and MultiBall compare this tag as well and ignore a body without it.
  if (ball->tag() != "Ball")
    issues.push_back({where, "is the ball but is tagged \"" + ball->tag() + "\"; tag it \"Ball\" (tilt, pause and the "
                             "cameras find balls by that tag)", kWarning});
}

// Flippers: at least one tagged bat with a side.
void checkFlippers(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  // A tagged object without a Flippers component is passed over here, because checkTagged reports
  // it. A bat with both flags set counts for both sides.
  bool left = false, right = false;
  for (engine::Object* o : scene.findAllWithTag("Flipper"))
    if (const auto* f = o->getComponent<Flippers>()) {
      left = left || f->b_Flipper_Left;
      right = right || f->b_Flipper_Right;
    }
  // Two missing sides give one issue at the default level, one missing side gives a warning. With
  // only left found, the text asks for b_Flipper_Right.
  if (!left && !right)
    issues.push_back({"", "has no flipper: add objects tagged \"Flipper\" with a Flippers component "
                          "(b_Flipper_Left or b_Flipper_Right), a RigidBody, a collider and a HingeJoint"});
  else if (!left || !right)
    issues.push_back({"", std::string("has no ") + (left ? "right" : "left") + " flipper: set b_Flipper_" +
                              (left ? "Right" : "Left") + " on a Flippers component", kWarning});
}

// Bindings: key names the input knows, or in button mode names of the input map.
void checkBindings(const engine::Scene& scene, const Manager_Game& m, std::vector<engine::SceneIssue>& issues) {
  // Looked up on the manager's own object, so a Manager_Input_Setting placed on another object
  // counts as missing.
  const auto* s = m.object().getComponent<Manager_Input_Setting>();
  if (!s) {
    issues.push_back({m.object().path(), "has no Manager_Input_Setting; add one (the default keys are the shift keys, "
                                          "return, e, c, r, t and f)", kWarning});
    return;
  }
  // Either component can turn button mode on; the binding names are then looked up in the input
  // map instead of among the key names.
  const bool buttons = s->_Input_GetButton || m._GetButton;
  std::optional<input::InputMap> map;
  if (buttons) {
    // Both the read and the parse receive this string, so the single test of `map` below covers an
    // unreadable file and a malformed one, and the message carries the reason.
    std::string error;
    if (auto text = scene.engine().assets().readText("input.json", error))
      map = input::InputMap::parse(*text, "input.json", error);
    if (!map) {
      issues.push_back({s->object().path(), "Manager_Input_Setting._Input_GetButton is on, but the input map "
                                             "input.json cannot be read (" + error + "); fix it or use key names"});
      // The loop below dereferences `map` in button mode without testing it again, so it must not
      // be reached with an empty one.
      return;
    }
  }
  // Pairs each field's name with its value so that an issue can quote both. A new binding needs an
  // entry here to be checked. The pointers refer to strings inside the component, which outlives
  // this call.
  const std::pair<const char*, const std::string*> bindings[] = {
      {"Flipper_Left", &s->Flipper_Left}, {"Flipper_Right", &s->Flipper_Right}, {"Plunger", &s->Plunger},
      {"Pause_Game", &s->Pause_Game},     {"Change_Camera", &s->Change_Camera}, {"Shake_Left", &s->Shake_Left},
      {"Shake_Right", &s->Shake_Right},   {"Shake_Up", &s->Shake_Up}};
  for (const auto& [field, value] : bindings) {
    const std::string at = std::string("Manager_Input_Setting.") + field + " \"" + *value + "\"";
    if (buttons && !map->find(*value))
      issues.push_back({s->object().path(), at + " is no button or axis of input.json; add it there or use one of "
                                                 "its names"});
    else if (!buttons && input::keyFromName(*value) == input::Key::None)
      issues.push_back({s->object().path(), at + " is not a key name; use one such as \"left shift\", \"return\", "
                                                 "\"space\" or a single letter"});
  }
}

}  // namespace

void checkManagerScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  const std::vector<Manager_Game*> managers = scene.findComponents<Manager_Game>(true);
  if (managers.empty()) return;  // menus and other scenes without a table
  if (managers.size() > 1)
    issues.push_back({"", "has " + std::to_string(managers.size()) +
                              " Manager_Game components; a table has exactly one, on the object \"Manager_Game\""});
  // With several managers only the first is examined; the others show up just in the count above.
  const Manager_Game& m = *managers.front();
  const std::string at = m.object().path();

  // Pinball_TriggerForBall and Tilt_TriggerPreventBugTilt search for this name when their
  // obj_Game_Manager is empty, so under another name they would end up without a manager.
  if (m.object().name() != "Manager_Game")
    issues.push_back({at, "carries the Manager_Game but is not named \"Manager_Game\"; devices look it up by that "
                          "name, rename the object"});
  if (m.Txt_Game.size() < static_cast<std::size_t>(kMinGameTexts))
    issues.push_back({at, "Manager_Game.Txt_Game has " + std::to_string(m.Txt_Game.size()) + " texts; give at least " +
                              std::to_string(kMinGameTexts) + " (tilt, nudge, score, ball, idle, bonus 5-7, total, "
                                                              "new ball, saved, extra ball, lost, last lost, start, "
                                                              "opening, best score)"});
  // A set Game_UI or the named object is enough to count as a panel. With neither, short btn_UI
  // and PosGameUI lists are accepted.
  const bool hasPanel = m.Game_UI || scene.find("G_UI_Game_Interface_Mobile");
  if (hasPanel && m.btn_UI.size() < 3)
    issues.push_back({at, "Manager_Game.btn_UI has " + std::to_string(m.btn_UI.size()) +
                              " buttons; a table with a menu panel needs 3 (insert coin, resume, restart-yes)"});
  if (hasPanel && m.PosGameUI.size() < 3)
    issues.push_back({at, "Manager_Game.PosGameUI has " + std::to_string(m.PosGameUI.size()) +
                              " values; a table with a menu panel needs 3 panel positions (playing, pause, start)"});

  if (m.leds_Multi.empty())
    issues.push_back({at, "Manager_Game.leds_Multi has no lamp show; give at least show 0"});
  for (std::size_t i = 0; i < m.leds_Multi.size(); ++i) {
    const Leds_Pattern_Multi& show = m.leds_Multi[i];
    const std::string name = "Manager_Game.leds_Multi[" + std::to_string(i) + "]";
    // Objects and patterns belong together by position. A mismatch is reported once per show, and
    // the objects are still examined below, which is possible because that loop never indexes
    // num_pattern.
    if (show.obj.size() != show.num_pattern.size())
      issues.push_back({at, name + " has " + std::to_string(show.obj.size()) + " objects but " +
                                std::to_string(show.num_pattern.size()) +
                                " pattern numbers; give one pattern number per object"});
    for (std::size_t j = 0; j < show.obj.size(); ++j) {
      const engine::Object* o = show.obj[j].get();
      if (!o) {
        // An empty first entry of show 0 asks for the automatic fill.
        if (!(i == 0 && j == 0))
          issues.push_back({at, name + ".obj[" + std::to_string(j) + "] names no object; name a lamp group"});
        // Ends the check of show 0 at its empty first entry, so later entries of that show are not
        // looked at. An empty entry anywhere else is reported and the loop goes on with the next;
        // either way a null `o` never reaches the component test.
        if (i == 0 && j == 0) break;
        continue;
      }
      if (!carries(*o, "Manager_Led_Animation"))
        issues.push_back({o->path(), "is in " + name + " but has no Manager_Led_Animation; add one or remove it "
                                                       "from the show"});
    }
  }
  // With an empty leds_Multi these four numbers are reported too, since none can be below a size
  // of 0.
  checkShowNumber(m, "AnimDemoPlayfield", m.AnimDemoPlayfield, at, issues);
  checkShowNumber(m, "NewBallLedAnimation", m.NewBallLedAnimation, at, issues);
  checkShowNumber(m, "GameOverLedAnimation", m.GameOverLedAnimation, at, issues);
  checkShowNumber(m, "BallSaverLedAnimation", m.BallSaverLedAnimation, at, issues);

  // An empty list is accepted as a table without these lamps, one to four lamps give a warning,
  // and five or more pass.
  if (!m.obj_Multiplier_Leds.empty() && m.obj_Multiplier_Leds.size() < 5)
    issues.push_back({at, "Manager_Game.obj_Multiplier_Leds has " + std::to_string(m.obj_Multiplier_Leds.size()) +
                              " lamps; give five (x2, x4, x6, x8, x10) or none", kWarning});
  if (m.Life < 1)
    issues.push_back({at, "Manager_Game.Life is " + std::to_string(m.Life) +
                              ": a game would end before its first ball; give 1 or more balls per game"});

  // The two tests are independent, so an object lacking both components yields two issues.
  for (engine::Object* o : scene.findAllWithTag("Missions")) {
    if (!carries(*o, "MissionIndex"))
      issues.push_back({o->path(), "is tagged \"Missions\" but has no MissionIndex; add one with its mission number"});
    if (!carries(*o, "Pause_Mission"))
      issues.push_back({o->path(), "is tagged \"Missions\" but has no Pause_Mission; add one"});
  }
  // If the only object tagged "Flipper" lacks its component, it is named here and checkFlippers
  // also reports that the table has no flipper.
  checkTagged(scene, "Flipper", "Flippers", issues);
  checkTagged(scene, "Plunger", "Spring_Launcher", issues);

  if (!scene.find("Plunger_Spawn"))
    issues.push_back({"", "has no object \"Plunger_Spawn\"; add the ball start point (balls are served there)"});
  // An unset ball is reported here alone: checkBallTemplate returns at once in that case.
  if (!m.ball) issues.push_back({at, "Manager_Game.ball is not set; set it to the ball template"});
  checkBallTemplate(scene, m, issues);
  checkDrain(scene, issues);
  checkFlippers(scene, issues);
  checkBindings(scene, m, issues);
  // A multiBall reference that is already filled satisfies the check without
  // obj_Launcher_MultiBall being looked at. Otherwise that object must exist before it can be
  // asked for its component.
  const bool kicker = m.multiBall || (m.obj_Launcher_MultiBall && m.obj_Launcher_MultiBall->getComponent<MultiBall>());
  if (!kicker)
    issues.push_back({at, "Manager_Game.obj_Launcher_MultiBall does not name an object with a MultiBall; the ball "
                          "saver and multiball need the kicker, set it"});
}

PL_REGISTER_SCENE_CHECK(manager, &checkManagerScene);

}  // namespace pl::game
