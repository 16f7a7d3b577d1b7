/*
 * Keeps best, latest and count per named board in memory, mirrors them to a JSON file and shows
 * them on a modal screen. The constructor loads the file once; reportScore() then changes only
 * memory and sets dirty_, and flush() does the writing, so a report does not wait for the disk.
 * Reports and the screen both need initialize() first, while loading and record() do not.
 */
#include "platform/services/leaderboard.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/prefs/atomic_write.h"
#include "platform/prefs/file_system.h"
#include "platform/services/localization.h"
#include "platform/services/overlay.h"

namespace pl::services {

std::string leaderboardPathBeside(const std::string& prefsPath) {
  if (prefsPath.empty()) return {};
  // "/home/prefs.json" gives "/home/leaderboard.json"; a bare "prefs.json" has an empty parent and
  // gives "leaderboard.json".
  return (std::filesystem::path(prefsPath).parent_path() / "leaderboard.json").string();
}

LocalLeaderboard::LocalLeaderboard(engine::Engine& engine, std::string path, prefs::FileSystem* fs)
    : engine_(engine), path_(std::move(path)), fs_(fs ? fs : &prefs::systemFileSystem()) {
  if (!path_.empty()) load();
}

void LocalLeaderboard::load() {
  std::string text, error;
  switch (fs_->readFile(path_, text, error)) {
    case prefs::FileSystem::ReadResult::Missing: return;
    case prefs::FileSystem::ReadResult::Failed:
      log::error("leaderboard: ", path_, ": ", error, "; the scores start empty and the next report replaces it");
      return;
    case prefs::FileSystem::ReadResult::Ok: break;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested on the
  // next line.
  auto j = nlohmann::json::parse(text, nullptr, false);
  bool ok = !j.is_discarded() && j.is_object();
  // Filled apart from boards_, so one bad entry rejects the whole file instead of leaving half of
  // it loaded.
  std::map<std::string, BoardRecord> boards;
  if (ok) {
    for (auto it = j.begin(); ok && it != j.end(); ++it) {
      const auto& b = *it;
      auto num = [&](const char* key, std::int64_t& out) {
        // All three fields must be present as JSON integers; a value such as 12.0 or "12" fails
        // the file.
        if (!b.is_object() || !b.contains(key) || !b[key].is_number_integer()) return false;
        out = b[key].get<std::int64_t>();
        return true;
      };
      BoardRecord r;
      ok = num("best", r.best) && num("latest", r.latest) && num("reports", r.reports);
      if (ok) boards[it.key()] = r;
    }
  }
  if (ok) {
    boards_ = std::move(boards);
    return;
  }
  // Keep the unreadable file for the player to look at; never overwrite it.
  std::string aside;
  // Takes the first free name from .corrupt-1 to .corrupt-999, so earlier copies are kept. If all
  // are taken, aside stays empty and the rename is not tried.
  for (int n = 1; n < 1000; ++n) {
    std::string candidate = path_ + ".corrupt-" + std::to_string(n);
    if (!fs_->exists(candidate)) {
      aside = std::move(candidate);
      break;
    }
  }
  if (!aside.empty() && fs_->rename(path_, aside))
    log::error("leaderboard: ", path_, " is not a board file ({\"BoardName\": {\"best\": N, \"latest\": N, "
               "\"reports\": N}}); moved it to ", aside, " and started with no scores");
  else
    log::error("leaderboard: ", path_, " is not a board file and could not be moved aside (", fs_->lastError(),
               "); started with no scores");
}

void LocalLeaderboard::reportScore(std::int64_t score, const std::string& board) {
  if (!initialized_) {
    log::info("leaderboard: not signed in; the score ", score, " for \"", board, "\" was not reported");
    return;
  }
  BoardRecord& r = boards_[board];
  // The count check lets a negative first score become the best. Reports of -50 and then -80 leave
  // best -50, latest -80 and reports 2; against the default 0 alone, best would stay 0.
  if (r.reports == 0 || score > r.best) r.best = score;
  r.latest = score;
  ++r.reports;
  reports_.emplace_back(board, score);
  dirty_ = true;
}

BoardRecord LocalLeaderboard::record(const std::string& board) const {
  // Uses find() because operator[] would add an empty board, which would then be saved and shown.
  auto it = boards_.find(board);
  return it == boards_.end() ? BoardRecord{} : it->second;
}

void LocalLeaderboard::flush() {
  if (!dirty_) return;
  // With no file there is nothing to write, but the flag is still cleared.
  if (path_.empty()) {
    dirty_ = false;
    return;
  }
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [name, r] : boards_) j[name] = {{"best", r.best}, {"latest", r.latest}, {"reports", r.reports}};
  std::string step;
  if (prefs::writeFileAtomically(*fs_, path_, j.dump(1) + "\n", step)) {
    dirty_ = false;
    failing_ = false;
    return;
  }
  // On failure dirty_ stays set, so each later flush() tries again. failing_ limits the log to one
  // line per run of failures and is cleared by the next success.
  if (!failing_)
    log::error("leaderboard: could not save ", path_, " (", step, ": ", fs_->lastError(),
               "); the scores stay in memory and the old file is kept");
  failing_ = true;
}

std::string LocalLeaderboard::tr(std::string_view term, std::string_view english) const {
  return localization_ ? localization_->textOr(term, english) : std::string(english);
}

void LocalLeaderboard::showLeaderboard() {
  engine::Scene* scene = engine_.scene();
  if (!initialized_ || !scene) return;
  // Closing an open screen first hands the selection back before previousSelection_ is overwritten
  // below.
  closeScreen();
  engine::Object& root = makeOverlay(*scene, "LeaderboardScreen", kOverlaySortingOrder + 5, true);
  framed(makeBox(root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 520}}, Color{0.08f, 0.1f, 0.18f, 1}));
  makeLabel(root, "Title", tr("LeaderboardTitle", "Leaderboard"), 44, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {700, 60}},
            ui::TextAlignment::MiddleCenter, Color{1.0f, 0.78f, 0.3f, 1});
  std::string names, values;
  if (boards_.empty()) names = tr("LeaderboardEmpty", "No scores reported yet");
  // Each board adds four lines to both columns; the values start with a blank line opposite the
  // board name. Change both strings together, and keep the font size and box height equal, or the
  // rows drift apart. The text is built once, so scores reported while the screen is open appear
  // when it is next shown.
  for (const auto& [board, r] : boards_) {
    names += board + "\n  " + tr("LeaderboardBest", "Best") + "\n  " + tr("LeaderboardLatest", "Latest") + "\n  " +
             tr("LeaderboardReports", "Scores reported") + "\n";
    values += "\n" + std::to_string(r.best) + "\n" + std::to_string(r.latest) + "\n" + std::to_string(r.reports) + "\n";
  }
  makeLabel(root, "Names", names, 28, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-90, 0}, {500, 300}}, ui::TextAlignment::UpperLeft);
  makeLabel(root, "Values", values, 28, {{0.5f, 0.5f}, {0.5f, 0.5f}, {160, 0}, {300, 300}},
            ui::TextAlignment::UpperRight);
  ui::Button& close = makeButton(root, "Button_Close", tr("LeaderboardClose", "Close"),
                                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {280, 64}}, [this] { closeScreen(); });
  panel_ = &root;
  previousSelection_ = beginModal(root, &close.object());
}

void LocalLeaderboard::closeScreen() {
  if (engine::Object* root = panel_.get()) {
    endModal(*root, previousSelection_);
    root->scene().destroy(*root);
  }
  panel_.reset();
}

void LocalLeaderboard::sceneUnloading() { panel_.reset(); }

}  // namespace pl::services
