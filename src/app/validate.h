#pragma once
// `pinlight validate`: the loader's checks and the game's scene contract.

#include <string>
#include <vector>

namespace pinlight {

/// Checks each file; prints every fault; returns 1 when any file has one.
int validateFiles(const std::string& assetsRoot, const std::vector<std::string>& files);

}  // namespace pinlight
