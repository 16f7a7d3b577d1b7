#pragma once
// What a table scene must give the game manager: the limits its scene data
// has to keep. Registered as a scene check (the validator and the table's
// own start run it).

#include <vector>

#include "platform/engine/scene_checks.h"

namespace pl::game {

/// Game texts a table needs: the manager uses Txt_Game[0] to Txt_Game[16].
inline constexpr int kMinGameTexts = 17;

/// Adds an issue for every limit of the game manager's scene data that `scene` breaks.
void checkManagerScene(const engine::Scene& scene, std::vector<engine::SceneIssue>& issues);

}  // namespace pl::game
