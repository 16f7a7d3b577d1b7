#pragma once
// What a table's scoring devices and toys must give their components
// (colliders, partners, list lengths). Registered as a scene check (the
// validator and the table's own start run it).

#include <vector>

#include "platform/engine/scene_checks.h"

namespace pl::devices {

/// Adds an issue, naming object and field, for every device or toy fault of `scene`.
void checkDeviceScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues);

}  // namespace pl::devices
