#pragma once
// The offer to continue a game that was left running: when a table starts in
// a window and the replays beside the preferences hold a game of it that was
// closed or killed before its end, a dialog asks whether to continue it. The
// answer is taken between frames by the window's loop (continuing rebuilds
// the game by playing its recording again; a new game starts the table over,
// and the left game is kept with the finished ones).

#include <optional>
#include <set>
#include <string>

#include "app/replay_file.h"
#include "app/replay_library.h"
#include "platform/engine/engine.h"

namespace pinlight {

class ResumeOffer final : public pl::engine::EngineService {
 public:
  /// What the player chose.
  struct Answer {
    bool resume = false;   ///< continue the game; else start a new one
    Replay replay;         ///< the left game
    std::string path;      ///< its file
    std::string table;     ///< the table as the library names it (its scene name, or its file)
  };
  /// `library` is borrowed; `sceneFile` is the --scene-file the run starts on, if any.
  ResumeOffer(ReplayLibrary& library, std::string sceneFile);

  void sceneStarting(pl::engine::Engine& engine, pl::engine::Scene& scene) override;
  void endFrame(pl::engine::Engine& engine) override;
  /// The answer once the player gave it (then forgotten here).
  std::optional<Answer> take();

 private:
  ReplayLibrary& library_;
  std::string sceneFile_;
  std::set<std::string> offered_;  // each table is offered once per run
  std::optional<Answer> pending_;  // found when the table started, asked on its first frame
  std::optional<Answer> answer_;
  bool asked_ = false;
  bool firstScene_ = true;
};

}  // namespace pinlight
