/*
 * Implements the store's file operations with POSIX calls, plus std::filesystem for creating
 * folders. Methods report failure as a plain result, and the text of a recorded failure stays in
 * last_ until the next one replaces it, so a caller asks lastError() after seeing the failure. A
 * later success does not clear that text. The whole process shares one instance.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/prefs/file_system.h"

namespace pl::prefs {
namespace {

class PosixFileSystem final : public FileSystem {
 public:
  ReadResult readFile(const std::string& path, std::string& out, std::string& error) override {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return ReadResult::Missing;
      error = note();
      return ReadResult::Failed;
    }
    char buf[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        // Taken before close(), which may change errno.
        error = note();
        ::close(fd);
        return ReadResult::Failed;
      }
      out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
  }

  bool exists(const std::string& path) override {
    struct stat st {};
    // lstat() does not follow links, so a dangling symbolic link also counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
  }

  bool createDirectories(const std::string& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) last_ = ec.message();
    // The final state decides, so a folder that was already there is a success.
    return std::filesystem::is_directory(path, ec);
  }

  int openForWrite(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) note();
    return fd;
  }

  bool write(int handle, const std::string& bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      // A write may take only part of the bytes; done marks where the next call resumes.
      const ssize_t n = ::write(handle, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        note();
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  bool sync(int handle) override { return ::fsync(handle) == 0 || (note(), false); }

  bool close(int handle) override { return ::close(handle) == 0 || (note(), false); }

  bool rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 || (note(), false);
  }

  bool syncDirectory(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return note(), false;
    const bool ok = ::fsync(fd) == 0;
    if (!ok) note();
    ::close(fd);
    return ok;
  }

  bool remove(const std::string& path) override {
    // A file that is already absent counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT || (note(), false);
  }

  std::string lastError() const override { return last_; }

 private:
  // Must run straight after the failing call, before anything else can change errno.
  std::string note() {
    last_ = std::strerror(errno);
    return last_;
  }

  std::string last_;
};

}  // namespace

FileSystem& systemFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

}  // namespace pl::prefs
