#pragma once
// The few file operations the preferences store needs, behind an interface
// so that tests can inject a failure or a power loss at any step of a write.

#include <string>

namespace pl::prefs {

/// File operations used by the store. Every call reports success; the
/// store never throws.
class FileSystem {
 public:
  enum class ReadResult { Ok, Missing, Failed };

  virtual ~FileSystem() = default;
  /// Reads the whole file into `out`; Missing when it does not exist,
  /// Failed (with a reason in `error`) when it exists but cannot be read.
  virtual ReadResult readFile(const std::string& path, std::string& out, std::string& error) = 0;
  /// True when anything exists at the path.
  virtual bool exists(const std::string& path) = 0;
  /// Creates the directory and its missing parents; true when it exists afterwards.
  virtual bool createDirectories(const std::string& path) = 0;
  /// Creates or truncates a file for writing; returns a handle >= 0, or -1.
  virtual int openForWrite(const std::string& path) = 0;
  /// Writes all bytes to an open handle.
  virtual bool write(int handle, const std::string& bytes) = 0;
  /// Flushes the file's data to the storage device (fsync).
  virtual bool sync(int handle) = 0;
  /// Closes the handle; it is invalid afterwards even on failure.
  virtual bool close(int handle) = 0;
  /// Atomically replaces `to` with `from` (same directory).
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  /// Makes the directory's entries (a rename into it) durable (fsync of the directory).
  virtual bool syncDirectory(const std::string& path) = 0;
  /// Removes a file; true when it is gone afterwards.
  virtual bool remove(const std::string& path) = 0;
  /// Text of the last failure (errno message), for log lines.
  virtual std::string lastError() const = 0;
};

/// The real POSIX file system; lives for the whole program.
FileSystem& systemFileSystem();

}  // namespace pl::prefs
