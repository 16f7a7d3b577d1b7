#include "platform/prefs/atomic_write.h"

#include <filesystem>

#include "platform/prefs/file_system.h"

namespace pl::prefs {

bool writeFileAtomically(FileSystem& fs, const std::string& path, const std::string& text, std::string& failedStep) {
  const std::string dir = std::filesystem::path(path).parent_path().string();
  const std::string tmp = path + ".tmp";
  failedStep.clear();
  if (!dir.empty() && !fs.createDirectories(dir)) {
    failedStep = "creating the folder";
    return false;
  }
  const int handle = fs.openForWrite(tmp);
  if (handle < 0) {
    failedStep = "creating the temporary file";
    return false;
  }
  if (!fs.write(handle, text)) {
    failedStep = "writing the temporary file";
  } else if (!fs.sync(handle)) {
    failedStep = "syncing the temporary file";
  }
  const bool closed = fs.close(handle);
  if (failedStep.empty() && !closed) failedStep = "closing the temporary file";
  if (failedStep.empty() && !fs.rename(tmp, path)) failedStep = "replacing the file";
  if (!failedStep.empty()) {
    fs.remove(tmp);
    return false;
  }
  // The new file is in place; until the folder is synced a power loss may
  // still bring back the old one, so the caller tries again next time.
  if (!fs.syncDirectory(dir.empty() ? "." : dir)) {
    failedStep = "syncing the folder";
    return false;
  }
  return true;
}

}  // namespace pl::prefs
