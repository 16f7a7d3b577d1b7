#pragma once
// The replays kept beside the preferences file: every game a window plays
// is kept when it ends (the last kReplaysKept of them), and the game running
// now is kept as the game to resume, rewritten every second or so, so that
// when the program is closed or killed the next start on that table can
// offer to continue it. All files are written the way the preferences are.
//
// For the preferences file `DIR/prefs.json` they are in `DIR/prefs-replays/`:
// `Table_Comet-20261224-213000.plreplay` per game and `resume-Table_Comet.plreplay`.

#include <memory>
#include <string>
#include <vector>

#include "app/replay_recorder.h"

namespace pinlight {

class ReplayLibrary {
 public:
  /// Games kept per library; the oldest go first.
  static constexpr int kReplaysKept = 20;

  /// The library of the preferences file at `prefsPath` (not empty).
  explicit ReplayLibrary(const std::string& prefsPath);
  /// The folder of the library.
  const std::string& folder() const { return folder_; }
  /// The file holding the game to resume on `table` (the table's name, or its scene file).
  std::string resumePath(const std::string& table) const;
  /// The kept games, oldest first.
  std::vector<std::string> kept() const;
  /// Keeps a finished game (and lets the oldest beyond kReplaysKept go); false with `error` when it cannot be written.
  bool keep(const Replay& replay, std::string& error);
  /// Writes the game to resume; false with `error` when it cannot be written.
  bool saveResume(const Replay& replay, std::string& error);
  /// Removes the game to resume of `table`, if any.
  void dropResume(const std::string& table);
  /// A sink that keeps a window's games in this library.
  std::unique_ptr<RecordingSink> sink();

 private:
  std::string folder_;
};

/// A recording sink that writes the whole recording to one file: now and then
/// while a game runs (so a killed run leaves a recording up to the last
/// second or so) and when it ends. --record FILE.
std::unique_ptr<RecordingSink> fileSink(const std::string& path);

/// A file-name-safe form of a table's name ("Table_Comet"; a scene file's stem).
std::string tableFileName(const std::string& table);

}  // namespace pinlight
