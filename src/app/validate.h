#pragma once
// `pinlight validate`: the loader's checks and the game's scene contract.

#include <string>
#include <vector>

namespace pl::engine {
class Scene;
}

namespace pinlight {

/// Checks each file; prints every fault; returns 1 when any file has one.
int validateFiles(const std::string& assetsRoot, const std::vector<std::string>& files);
/// Logs the game's scene-contract issues of a loaded scene; returns their count.
int reportSceneIssues(const pl::engine::Scene& scene);

}  // namespace pinlight
