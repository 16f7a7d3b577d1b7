/*
 * Keeps one process-wide list of scene checks and runs them in registration order, gathering their
 * issues together.
 */
#include "platform/engine/scene_checks.h"

namespace pl::engine {

SceneChecks& SceneChecks::global() {
  static SceneChecks checks;
  return checks;
}

std::vector<SceneIssue> SceneChecks::run(const Scene& scene) const {
  std::vector<SceneIssue> issues;
  for (const auto& c : checks_) c(scene, issues);
  return issues;
}

}  // namespace pl::engine
