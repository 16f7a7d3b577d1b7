// The render part of the scene checks: every mesh renderer of the scene and
// of its templates whose shape fields cannot be built as written.

#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/scene_checks.h"
#include "platform/engine/scene_loader.h"
#include "platform/render/mesh_renderer.h"

namespace pl::render {
namespace {

void checkObject(const engine::Object& o, const std::string& where, std::vector<engine::SceneIssue>& issues) {
  for (const MeshRenderer* m : o.getComponents<MeshRenderer>())
    if (std::string f = m->fault(); !f.empty()) issues.push_back({where, f});
}

void checkRenderScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues) {
  engine::forEachSceneAndTemplateObject(
      scene, [&](const engine::Object& o, const std::string& where) { checkObject(o, where, issues); });
}

}  // namespace

PL_REGISTER_SCENE_CHECK(render, &checkRenderScene);

}  // namespace pl::render
