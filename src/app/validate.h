#pragma once
// `pinlight validate`: scene files get the loader's checks and the game's
// scene contract; a build list gets its own checks. Each kind of file has one
// check function below, so further checks join the one they belong to.

#include <string>
#include <vector>

namespace pinlight {

/// Checks each file (a file named build.json as a build list, any other as a
/// scene); with no file, the build list of `assetsRoot` and every scene it
/// names. Prints every fault and one summary line per file; returns 1 when
/// any file has a fault.
int validateFiles(const std::string& assetsRoot, const std::vector<std::string>& files);

/// Checks one scene file; prints its faults and summary; returns the fault count.
int validateScene(const std::string& assetsRoot, const std::string& file);

/// Checks one build list: it parses, and every entry names a scene file in the
/// list's own folder. Prints its faults and summary; returns the fault count.
/// `names` receives the entries (also when some are faulty).
int validateBuildList(const std::string& file, std::vector<std::string>* names = nullptr);

}  // namespace pinlight
