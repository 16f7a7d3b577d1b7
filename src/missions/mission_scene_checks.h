#pragma once
// What a table's missions must give: element types and modes that count,
// devices with the component of their group's type that report to the
// mission, lamps for every position a mode lights, texts the configured
// rewards show, feedback numbers within their lists, unique mission
// numbers. Registered as a scene check (the validator and the table's own
// start run it).

#include <vector>

#include "platform/engine/scene_checks.h"

namespace pl::missions {

/// Adds an issue for every limit of the missions' scene data that `scene` breaks.
void checkMissionScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues);

}  // namespace pl::missions
