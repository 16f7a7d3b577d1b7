#pragma once
// Replacing a file so that a crash or a power loss leaves the old or the new
// contents, never a mix: the preferences and the local leaderboard use it.

#include <string>

namespace pl::prefs {

class FileSystem;

/// Writes `text` to a temporary file beside `path`, syncs it, renames it over
/// `path` and syncs the folder (creating the folder first). On failure the old
/// file is left as it was, the temporary file is removed, and `failedStep` names
/// the step ("creating the folder", "writing the temporary file", ...); the
/// reason is `fs.lastError()`.
bool writeFileAtomically(FileSystem& fs, const std::string& path, const std::string& text, std::string& failedStep);

}  // namespace pl::prefs
