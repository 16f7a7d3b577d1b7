#pragma once
// What a table's lamps, lamp groups and lamp shows must give their
// components. Registered as a scene check (the validator and the table's
// own start run it).

#include <vector>

#include "platform/engine/scene_checks.h"

namespace pl::lights {

/// Adds an issue, naming object and field, for every lamp or lamp-group fault of `scene`.
void checkLampScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues);

}  // namespace pl::lights
