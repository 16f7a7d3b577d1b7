#pragma once
// Plays a recording back into an engine: an engine service that, when the
// recording's scene starts, gives the random generator, the input and the
// preferences the state they had, then feeds each frame's recorded events
// through the input service (each at its time in the frame, so it reaches
// the same physics step) while the caller runs the recorded frame times, and
// compares the game's state with every checkpoint.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/replay_file.h"
#include "app/table_probe.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace pinlight {

/// The first checkpoint a playback did not meet.
struct ReplayDivergence {
  std::uint32_t frame = 0;  ///< frames played when it was found
  double seconds = 0;       ///< simulated seconds then
  GameSummary recorded;     ///< what the recording says
  GameSummary played;       ///< what the playback has
  /// "at 12.3 s (frame 740): recorded score 1,200, ball 1, 31 events; played score 900, ..."
  std::string describe() const;
};

class ReplayPlayer final : public pl::engine::EngineService {
 public:
  /// Keeps its own copy of `replay` (the player stays with its engine after
  /// a resumed game was rebuilt). Adds an input source to the engine's input
  /// service (the recorded events).
  ReplayPlayer(pl::engine::Engine& engine, const Replay& replay);

  /// The recording's scene starts: generator state, input held at the start,
  /// frame 0. (Each start of a scene starts the playback over.)
  void sceneStarting(pl::engine::Engine& engine, pl::engine::Scene& scene) override;
  void sceneUnloading(pl::engine::Engine& engine, pl::engine::Scene& scene) override;
  void endFrame(pl::engine::Engine& engine) override;
  /// The next scene start begins the playback again from frame 0 (otherwise
  /// only the first start does; later scenes are past the recording's end).
  void restartOnNextScene() { restart_ = true; }
  /// True while the recording's scene runs.
  bool active() const { return active_; }

  /// Runs the next recorded frame with its frame time; false at the end.
  bool step();
  /// Runs frames up to frame `frame` (the end when past it); false when it stopped early (a divergence, with `stopAtDivergence`).
  bool runTo(std::size_t frame, bool stopAtDivergence = false);
  /// Frames played since the scene started.
  std::size_t frame() const { return frame_; }
  bool atEnd() const { return frame_ >= replay_.frames.size(); }
  /// Simulated seconds played.
  double seconds() const { return seconds_; }
  /// The first checkpoint not met, if any.
  const std::optional<ReplayDivergence>& divergence() const { return divergence_; }
  /// The recording.
  const Replay& replay() const { return replay_; }
  /// The game's state now.
  GameSummary state();
  /// The number of the player's source in the engine's input service.
  std::size_t inputSource() const { return source_; }
  /// Turns the recorded events on or off (the window playback's own input replaces nothing; tests).
  void setFeeding(bool on) { feeding_ = on; }
  /// Called with each recorded screen size as it is applied (a headless
  /// playback resizes its null renderer, as the window's renderer was).
  void onScreenSize(std::function<void(int, int)> fn) { onScreenSize_ = std::move(fn); }

 private:
  void feed(pl::input::Input& input);

  pl::engine::Engine& engine_;
  const Replay replay_;
  TableProbe probe_;
  pl::engine::Scene* scene_ = nullptr;
  std::size_t frame_ = 0;
  std::size_t nextEvent_ = 0;
  std::size_t nextCheckpoint_ = 0;
  double seconds_ = 0;
  bool feeding_ = true;
  std::size_t source_ = 0;
  bool started_ = false, restart_ = false, active_ = false;
  std::optional<ReplayDivergence> divergence_;
  std::function<void(int, int)> onScreenSize_;
};

}  // namespace pinlight
