#pragma once
// The persistent preferences store: string keys to int, float or string
// values, kept in one JSON file in the user's data directory.

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace pl::prefs {

class FileSystem;

/// One stored value; the alternative is the type it was stored as.
using Value = std::variant<int, float, std::string>;
/// Every key and its value, sorted by key (the file's order).
using Values = std::map<std::string, Value, std::less<>>;

/// Reads a preferences document: one JSON object whose members are integers
/// (32-bit; out-of-range ones are clamped), numbers (float; clamped to the
/// float range) or strings. Returns false with a reason naming the key when
/// the text is not such a document; `out` is then unspecified.
bool parse(std::string_view text, Values& out, std::string& error);
/// Writes the document that `parse` reads back to the same values.
std::string serialize(const Values& values);

/// The default file: `$XDG_DATA_HOME/pinlight/prefs.json` when that variable
/// is an absolute path, else `$HOME/.local/share/pinlight/prefs.json`; empty
/// when neither is usable. Arguments are the variables' values or nullptr.
std::string resolveDefaultPath(const char* xdgDataHome, const char* home);
/// resolveDefaultPath() with this process's environment.
std::string defaultPath();

/// The store. Reads its file once at construction; changes stay in memory
/// until flush(), which the engine calls at the end of a frame that changed
/// something. A write goes to a temporary file in the same folder, is synced
/// and renamed over the old file, and the folder is synced: after a crash or
/// a power loss the file holds the old or the new values, never a mix.
class Store {
 public:
  /// In-memory store for tests: starts empty, never reads or writes a file.
  Store();
  /// Store backed by the file at `path`, read now through `fs` (the real file
  /// system when nullptr; a given `fs` must outlive the store). A file that
  /// cannot be read is moved aside to `<path>.corrupt-<n>` with a log line
  /// and the store starts from defaults. An empty path means in-memory.
  explicit Store(std::string path, FileSystem* fs = nullptr);

  /// The value stored as an int; `fallback` when missing or of another type.
  int getInt(std::string_view key, int fallback = 0) const;
  /// The value stored as a float; `fallback` when missing or of another type.
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  /// The value stored as a string; `fallback` when missing or of another type.
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  /// True when the key holds a value of any type.
  bool hasKey(std::string_view key) const;

  /// Stores an int, replacing any value of any type.
  void setInt(std::string_view key, int value);
  /// Stores a float; NaN and infinities are refused with a warning (JSON
  /// cannot hold them) and the key keeps its value.
  void setFloat(std::string_view key, float value);
  /// Stores a string (UTF-8).
  void setString(std::string_view key, std::string_view value);
  /// Removes the key; nothing happens when it is missing.
  void deleteKey(std::string_view key);
  /// Removes every key.
  void deleteAll();

  /// True when values changed since the last successful flush.
  bool dirty() const { return dirty_; }
  /// Writes the file when something changed (no-op otherwise, and always in
  /// memory). Returns false when the write failed: the values stay in memory,
  /// the store stays dirty and the old file is left as it was.
  bool flush();

  /// The file path; empty in memory.
  const std::string& path() const { return path_; }
  /// True when the store has no file.
  bool inMemory() const { return path_.empty(); }
  /// Where an unreadable file was moved at construction; empty when none was.
  const std::string& setAsidePath() const { return setAsidePath_; }
  /// Every key and value (for tools and tests).
  const Values& values() const { return values_; }

 private:
  void load();
  void setAside(const std::string& reason);
  void store(std::string_view key, Value value);
  bool writeFile();

  std::string path_;
  FileSystem* fs_ = nullptr;
  Values values_;
  std::string setAsidePath_;
  bool dirty_ = false;
  bool failing_ = false;
};

}  // namespace pl::prefs
