#pragma once
// Replacing a file so that a crash or a power loss leaves the old or the new
// bytes, never a mix: the preferences store writes its file this way, and so
// do the files kept beside it (replays, the game to resume).

#include <string>

namespace pl::prefs {

class FileSystem;

/// Writes `bytes` to `<path>.tmp` in the same folder (made when missing),
/// syncs it, renames it over `path` and syncs the folder. False with the step
/// that failed and the system's reason in `error`; the old file is then left as
/// it was (a failed folder sync leaves the new file in place, not yet durable).
/// `fs` is the real file system when null.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         FileSystem* fs = nullptr);

}  // namespace pl::prefs
