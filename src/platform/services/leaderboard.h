#pragma once
// The game-services leaderboard, kept on this machine: scores reported to a
// named board (64-bit), the player's best and latest per board, stored in
// leaderboard.json beside the preferences with the same atomic write, and a
// screen that shows them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace pl::prefs {
class FileSystem;
}

namespace pl::services {

class Localization;

/// One board as this machine keeps it.
struct BoardRecord {
  std::int64_t best = 0;     ///< highest score reported
  std::int64_t latest = 0;   ///< last score reported
  std::int64_t reports = 0;  ///< scores reported
};

class LocalLeaderboard {
 public:
  /// A board file at `path` (read now through `fs`, the real file system when null); an
  /// empty path keeps everything in memory. A file that cannot be read is moved aside
  /// (`<path>.corrupt-<n>`) with a log line and the boards start empty.
  LocalLeaderboard(engine::Engine& engine, std::string path, prefs::FileSystem* fs = nullptr);

  /// Signed in: reports count and the screen shows.
  bool isInitialized() const { return initialized_; }
  void initialize() { initialized_ = true; }
  /// Records a score on `board` (ignored, with a log line, until initialised); never waits.
  void reportScore(std::int64_t score, const std::string& board);
  /// Shows the screen of every board (nothing before initialisation).
  void showLeaderboard();
  /// True while the screen is open.
  bool showing() const { return panel_.get() != nullptr; }
  void closeScreen();

  /// The record of a board (zeros when never reported).
  BoardRecord record(const std::string& board) const;
  /// Every score reported since start, oldest first (a test's recorder).
  const std::vector<std::pair<std::string, std::int64_t>>& reports() const { return reports_; }
  const std::string& path() const { return path_; }

  /// Texts of the screen (borrowed; it must outlive the board); none: English.
  void setLocalization(const Localization* l) { localization_ = l; }
  /// After each frame: writes the file when a report changed it.
  void flush();
  /// The running scene is about to go: its screen closes.
  void sceneUnloading();

 private:
  void load();
  std::string tr(std::string_view term, std::string_view english) const;

  engine::Engine& engine_;
  std::string path_;
  prefs::FileSystem* fs_;
  std::map<std::string, BoardRecord> boards_;
  std::vector<std::pair<std::string, std::int64_t>> reports_;
  const Localization* localization_ = nullptr;
  engine::Ref<engine::Object> panel_;
  engine::Ref<engine::Object> previousSelection_;
  bool initialized_ = false;
  bool dirty_ = false;
  bool failing_ = false;
};

/// The board file beside a preferences file ("" for an in-memory store).
std::string leaderboardPathBeside(const std::string& prefsPath);

}  // namespace pl::services
