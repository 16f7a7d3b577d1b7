#include "game/manager_scene_checks.h"

#include <string>
#include <string_view>

#include "devices/Flippers.h"
#include "devices/Spring_Launcher.h"
#include "game/Manager_Game.h"
#include "game/MultiBall.h"
#include "game/scene_check_helpers.h"
#include "platform/engine/scene.h"

namespace pl::game {
namespace {

bool carries(const engine::Object& o, std::string_view typeName) { return carriesType(o, typeName); }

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
  if (show >= 0 && static_cast<std::size_t>(show) < m.leds_Multi.size()) return;
  issues.push_back({at, std::string("Manager_Game.") + field + " is lamp show " + std::to_string(show) +
                            " but leds_Multi has " + std::to_string(m.leds_Multi.size()) +
                            " shows; add the show or use a number from 0 to " +
                            std::to_string(static_cast<int>(m.leds_Multi.size()) - 1)});
}

}  // namespace

void checkManagerScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  const std::vector<Manager_Game*> managers = scene.findComponents<Manager_Game>(true);
  if (managers.empty()) return;  // menus and other scenes without a table
  if (managers.size() > 1)
    issues.push_back({"", "has " + std::to_string(managers.size()) +
                              " Manager_Game components; a table has exactly one, on the object \"Manager_Game\""});
  const Manager_Game& m = *managers.front();
  const std::string at = m.object().path();

  if (m.object().name() != "Manager_Game")
    issues.push_back({at, "carries the Manager_Game but is not named \"Manager_Game\"; devices look it up by that "
                          "name, rename the object"});
  if (m.Txt_Game.size() < static_cast<std::size_t>(kMinGameTexts))
    issues.push_back({at, "Manager_Game.Txt_Game has " + std::to_string(m.Txt_Game.size()) + " texts; give at least " +
                              std::to_string(kMinGameTexts) + " (tilt, nudge, score, ball, idle, bonus 5-7, total, "
                                                              "new ball, saved, extra ball, lost, last lost, start, "
                                                              "opening, best score)"});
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
        if (i == 0 && j == 0) break;
        continue;
      }
      if (!carries(*o, "Manager_Led_Animation"))
        issues.push_back({o->path(), "is in " + name + " but has no Manager_Led_Animation; add one or remove it "
                                                       "from the show"});
    }
  }
  checkShowNumber(m, "AnimDemoPlayfield", m.AnimDemoPlayfield, at, issues);
  checkShowNumber(m, "NewBallLedAnimation", m.NewBallLedAnimation, at, issues);
  checkShowNumber(m, "GameOverLedAnimation", m.GameOverLedAnimation, at, issues);
  checkShowNumber(m, "BallSaverLedAnimation", m.BallSaverLedAnimation, at, issues);

  if (!m.obj_Multiplier_Leds.empty() && m.obj_Multiplier_Leds.size() < 5)
    issues.push_back({at, "Manager_Game.obj_Multiplier_Leds has " + std::to_string(m.obj_Multiplier_Leds.size()) +
                              " lamps; give five (x2, x4, x6, x8, x10) or none"});

  for (engine::Object* o : scene.findAllWithTag("Missions")) {
    if (!carries(*o, "MissionIndex"))
      issues.push_back({o->path(), "is tagged \"Missions\" but has no MissionIndex; add one with its mission number"});
    if (!carries(*o, "Pause_Mission"))
      issues.push_back({o->path(), "is tagged \"Missions\" but has no Pause_Mission; add one"});
  }
  checkTagged(scene, "Flipper", "Flippers", issues);
  checkTagged(scene, "Plunger", "Spring_Launcher", issues);

  if (!scene.find("Plunger_Spawn"))
    issues.push_back({"", "has no object \"Plunger_Spawn\"; add the ball start point (balls are served there)"});
  if (!m.ball) issues.push_back({at, "Manager_Game.ball is not set; set it to the ball template"});
  const bool kicker = m.multiBall || (m.obj_Launcher_MultiBall && m.obj_Launcher_MultiBall->getComponent<MultiBall>());
  if (!kicker)
    issues.push_back({at, "Manager_Game.obj_Launcher_MultiBall does not name an object with a MultiBall; the ball "
                          "saver and multiball need the kicker, set it"});
}

PL_REGISTER_SCENE_CHECK(manager, &checkManagerScene);

}  // namespace pl::game
