#pragma once
// Records the games of a run as replays: an engine service that starts a
// recording whenever a scene starts, takes every input event the input
// applies (with the physics step it reached), the frame time of every frame,
// the balls served and a checkpoint of the game's state now and then, and
// hands the recording to a sink while it grows and when a game or the
// recording ends.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "app/table_probe.h"
#include "platform/engine/engine.h"
#include "platform/input/script.h"

namespace pinlight {

/// Why a recording ended.
enum class RecordingEnd {
  SceneLeft,  ///< another scene took over (a game still running is given up)
  RunOver,    ///< the run ends: the window closed, --seconds ran out
};

/// Where recordings go (a file, or the replays kept beside the preferences).
class RecordingSink {
 public:
  virtual ~RecordingSink() = default;
  /// The recording so far, now and then (at most once per save period of
  /// real time) while a game runs; `replay` ends with a checkpoint of now.
  virtual void progress(const Replay& replay) = 0;
  /// A game of the recording is over; `replay` holds everything so far with
  /// `playFrom` at that game's start. The recording goes on.
  virtual void gameOver(const Replay& replay) = 0;
  /// The recording ends; `gameRunning` when it stops in the middle of a game.
  virtual void ended(const Replay& replay, RecordingEnd why, bool gameRunning) = 0;
};

/// An engine service: it lives as long as its engine (the input keeps a pointer to it).
class ReplayRecorder final : public pl::engine::EngineService, public pl::input::InputRecorder {
 public:
  struct Settings {
    std::uint64_t seed = 0;          ///< the run's --seed, kept for people
    bool sessionControls = false;    ///< the run has the window's own controls
    bool inputMap = false;           ///< the run loaded assets/input.json
    double savePeriod = 1.0;         ///< real seconds between progress reports while a game runs
    std::uint32_t checkpointFrames = 120;  ///< frames between checkpoints
    std::string sceneFile;           ///< the --scene-file the run started on, if any
    std::vector<int> alertAnswers;   ///< --answer's answers for the dialogs
  };
  ReplayRecorder(pl::engine::Engine& engine, Settings settings, std::unique_ptr<RecordingSink> sink);
  ~ReplayRecorder() override;

  void sceneStarting(pl::engine::Engine& engine, pl::engine::Scene& scene) override;
  void sceneUnloading(pl::engine::Engine& engine, pl::engine::Scene& scene) override;
  void endFrame(pl::engine::Engine& engine) override;
  void record(std::int64_t frame, const pl::input::InputEvent& event) override;

  /// Ends the recording (the run is over); the sink gets it once.
  void finish();
  /// While paused nothing is recorded (a resumed game being caught up).
  void setPaused(bool paused) { paused_ = paused; }
  /// Goes on with `replay` as the recording: a resumed game whose frames
  /// the engine has just played again up to the replay's end.
  void continueWith(Replay replay);
  /// The recording so far.
  const Replay& replay() const { return replay_; }
  bool recording() const { return recording_; }

 private:
  void checkpoint();
  void endRecording(RecordingEnd why);

  pl::engine::Engine& engine_;
  Settings settings_;
  std::unique_ptr<RecordingSink> sink_;
  Replay replay_;
  TableProbe probe_;
  bool recording_ = false;
  bool paused_ = false;
  const pl::engine::Scene* scene_ = nullptr;
  std::int64_t firstFrame_ = 0;    // the input's frame number of the recording's frame 0
  std::uint64_t firstStep_ = 0;    // the scene's step count at the start
  bool wasPlaying_ = false;
  int lastBall_ = 0;
  int games_ = 0;
  std::uint32_t gameStart_ = 0;
  std::chrono::steady_clock::time_point lastSave_{};
};

/// The hash of what a replay's scene reads at its start besides the build:
/// the scene file's bytes and, when loaded, the input map's. Empty with
/// `error` set when the scene file cannot be read.
std::string sceneContentHash(const std::string& assetsRoot, const std::string& scene, const std::string& sceneFile,
                             bool inputMap, std::string& error);

}  // namespace pinlight
