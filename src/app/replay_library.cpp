/*
 * Decides where recordings are stored and when. A ReplayLibrary names the files in one folder
 * derived from the preferences path: finished games, pruned to a limit, and one resume file per
 * table name. LibrarySink turns the recorder's callbacks into calls on the library, while FileSink
 * writes the recording to one given path. Both report failed saves through Complaint and write
 * through writeReplayFile.
 */
#include "app/replay_library.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/log.h"

namespace pinlight {

namespace fs = std::filesystem;

namespace {

// Writes at most one log line per run of failures of the same file.
class Complaint {
 public:
  // A success rearms the message: fail, fail, success, fail logs the first and the last failure.
  void wrote(bool ok, const std::string& error) {
    if (ok) {
      failing_ = false;
      return;
    }
    if (!failing_) pl::log::error("replay: could not save ", error);
    failing_ = true;
  }

 private:
  bool failing_ = false;
};

class LibrarySink final : public RecordingSink {
 public:
  explicit LibrarySink(ReplayLibrary& library) : library_(library) {}
  void progress(const Replay& replay) override {
    std::string error;
    resume_.wrote(library_.saveResume(replay, error), error);
  }
  // Keeps the game before removing its resume file, so a stop between the two steps leaves both
  // files rather than neither.
  void gameOver(const Replay& replay) override {
    keep(replay);
    library_.dropResume(replay.tableName());
  }
  void ended(const Replay& replay, RecordingEnd why, bool gameRunning) override {
    // No game running: a game left earlier (offered but not answered yet) stays to be resumed.
    if (!gameRunning) return;
    if (why == RecordingEnd::RunOver) {
      // Closed during a game: the next start on this table offers to continue it.
      std::string error;
      resume_.wrote(library_.saveResume(replay, error), error);
      return;
    }
    // Another scene took over: the game was given up; it is kept like a finished one.
    keep(replay);
    library_.dropResume(replay.tableName());
  }

 private:
  void keep(const Replay& replay) {
    std::string error;
    kept_.wrote(library_.keep(replay, error), error);
  }
  ReplayLibrary& library_;
  // Separate, so that a failing resume file does not silence the message about a game that could
  // not be kept.
  Complaint resume_, kept_;
};

class FileSink final : public RecordingSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  void progress(const Replay& replay) override { write(replay); }
  void gameOver(const Replay& replay) override {
    // A copy, because the recorder's replay is const and only the file should say that it is
    // unfinished.
    Replay all = replay;
    all.finished = false;  // the recording goes on
    write(all);
  }
  void ended(const Replay& replay, RecordingEnd, bool) override {
    write(replay);
    pl::log::info("replay: recorded ", replay.frames.size(), " frames (", replay.secondsAt(replay.frames.size()),
                  " s) in ", path_);
  }

 private:
  void write(const Replay& replay) {
    std::string error;
    complaint_.wrote(writeReplayFile(path_, replay, error), error);
  }
  std::string path_;
  Complaint complaint_;
};

}  // namespace

// Drops folders and the last extension, then replaces other characters: "scenes/My Table.json"
// gives "My_Table". The cast matters because isalnum is undefined for negative char values.
std::string tableFileName(const std::string& table) {
  std::string stem = fs::path(table).stem().string();
  for (char& c : stem)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) c = '_';
  return stem.empty() ? "table" : stem;
}

ReplayLibrary::ReplayLibrary(const std::string& prefsPath) {
  const fs::path p(prefsPath);
  // "data/prefs.json" gives "data/prefs-replays", so each preferences file has its own set of
  // games.
  folder_ = (p.parent_path() / (p.stem().string() + "-replays")).string();
}

std::string ReplayLibrary::resumePath(const std::string& table) const {
  return (fs::path(folder_) / ("resume-" + tableFileName(table) + Replay::kExtension)).string();
}

std::vector<std::string> ReplayLibrary::kept() const {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a folder that does not exist yet gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    // Leaving out resume files also protects them from the pruning in keep(), which deletes from
    // this list.
    if (entry.path().extension() == Replay::kExtension && name.rfind("resume-", 0) != 0) out.push_back(entry.path().string());
  }
  // Oldest first by when they were written; names break ties.
  std::vector<std::pair<fs::file_time_type, std::string>> dated;
  // A file whose time cannot be read gets the earliest possible time and so sorts as the oldest.
  for (const std::string& path : out) dated.push_back({fs::last_write_time(path, ec), path});
  std::sort(dated.begin(), dated.end());
  out.clear();
  for (auto& d : dated) out.push_back(std::move(d.second));
  return out;
}

bool ReplayLibrary::keep(const Replay& replay, std::string& error) {
  std::time_t t = static_cast<std::time_t>(replay.startedAt);
  std::tm local{};
  localtime_r(&t, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
  const std::string base = (fs::path(folder_) / (tableFileName(replay.tableName()) + "-")).string();
  // A second game from the same start (a session of several games) gets the time of its own start.
  std::string path = base + when + Replay::kExtension;
  if (!replay.balls.empty() && replay.playFrom > 0) {
    // Adds the simulated seconds before the game, fractions dropped: a recording begun at 20:00:00
    // whose game starts 30.4 s in is named 200030.
    const std::time_t gameStart = t + static_cast<std::time_t>(replay.secondsAt(replay.playFrom));
    localtime_r(&gameStart, &local);
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
    path = base + when + Replay::kExtension;
  }
  std::error_code ec;
  // A taken name gets -2, then -3 and so on, so an earlier game is not overwritten.
  for (int n = 2; fs::exists(path, ec); ++n) path = base + when + "-" + std::to_string(n) + Replay::kExtension;
  if (!writeReplayFile(path, replay, error)) return false;
  std::vector<std::string> all = kept();
  // Prunes after the write, so the new file counts and a failed save deletes nothing. The limit
  // spans all tables. Adding on the left avoids unsigned wraparound with few files; a limit of 20
  // with 23 files would remove indexes 0 to 2.
  for (std::size_t i = 0; i + kReplaysKept < all.size(); ++i) fs::remove(all[i], ec);
  return true;
}

bool ReplayLibrary::saveResume(const Replay& replay, std::string& error) {
  return writeReplayFile(resumePath(replay.tableName()), replay, error);
}

void ReplayLibrary::dropResume(const std::string& table) {
  std::error_code ec;
  // A missing file is no error here, so callers need not check whether a game was saved.
  fs::remove(resumePath(table), ec);
}

// The sink refers to this library, which must outlive it.
std::unique_ptr<RecordingSink> ReplayLibrary::sink() { return std::make_unique<LibrarySink>(*this); }

std::unique_ptr<RecordingSink> fileSink(const std::string& path) { return std::make_unique<FileSink>(path); }

}  // namespace pinlight
