#pragma once
// Reading a whole file the game was pointed at (a scene, an input map, an
// asset): only regular files, and at most a size that no table needs, so a
// device (/dev/zero), a pipe or a folder gets a clear message instead of a
// read that never ends or a confusing parse error.

#include <cstddef>
#include <filesystem>
#include <string>

namespace pl::engine {

/// Largest file the game reads whole: 64 MB (the largest table texture is
/// under 10 MB).
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

/// Reads `path` into `out`. False with `error` set (what is wrong, no path)
/// when it is missing, a folder, not a regular file, larger than `limit`
/// or unreadable.
bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& error,
                   std::size_t limit = kMaxFileBytes);

}  // namespace pl::engine
