// The physics part of the scene checks: the "physics" settings block, and
// every collider and body of the scene and of its templates (a ball of mass
// 0 or a flipper whose hull lost its vertices is only built at run time).

#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/scene_checks.h"
#include "platform/engine/scene_loader.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/settings_check.h"

namespace pl::physics {
namespace {

void checkObject(const engine::Object& o, const std::string& where, std::vector<engine::SceneIssue>& issues) {
  for (const Collider* c : o.getComponents<Collider>()) {
    if (std::string f = c->fault(); !f.empty()) issues.push_back({where, f + "; until then it takes part in nothing"});
    if (std::string w = c->warning(); !w.empty()) issues.push_back({where, w, engine::IssueLevel::Warning});
    if (std::string m = c->materialFault(); !m.empty()) issues.push_back({where, m});
  }
  for (const RigidBody* b : o.getComponents<RigidBody>())
    if (std::string f = b->fault(); !f.empty()) issues.push_back({where, f});
}

void checkPhysicsScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  readSceneSettings(scene.settings().member("physics"), "settings/physics", issues);
  engine::forEachSceneAndTemplateObject(
      scene, [&](const engine::Object& o, const std::string& where) { checkObject(o, where, issues); });
}

}  // namespace

PL_REGISTER_SCENE_CHECK(physics, &checkPhysicsScene);

}  // namespace pl::physics
