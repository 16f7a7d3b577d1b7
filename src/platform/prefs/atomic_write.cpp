#include "platform/prefs/atomic_write.h"

#include <filesystem>

#include "platform/prefs/file_system.h"

namespace pl::prefs {

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error, FileSystem* fs) {
  if (!fs) fs = &systemFileSystem();
  const std::string dir = std::filesystem::path(path).parent_path().string();
  const std::string tmp = path + ".tmp";
  auto fail = [&](const char* step) {
    error = std::string(step) + ": " + fs->lastError();
    return false;
  };
  if (!dir.empty() && !fs->createDirectories(dir)) return fail("creating the folder");
  const int handle = fs->openForWrite(tmp);
  if (handle < 0) return fail("creating the temporary file");
  const char* step = nullptr;
  if (!fs->write(handle, bytes)) {
    step = "writing the temporary file";
  } else if (!fs->sync(handle)) {
    step = "syncing the temporary file";
  }
  const bool closed = fs->close(handle);
  if (!step && !closed) step = "closing the temporary file";
  if (!step && !fs->rename(tmp, path)) step = "replacing the file";
  if (step) {
    fail(step);
    fs->remove(tmp);
    return false;
  }
  if (!fs->syncDirectory(dir.empty() ? "." : dir)) return fail("syncing the folder");
  return true;
}

}  // namespace pl::prefs
