#pragma once
// Continuing a recorded game: the recording's scene is loaded afresh and its
// frames are played again at full speed with no picture, no sound and no
// live input, which rebuilds the game's state exactly (there is no snapshot
// format to keep in step with the components). Then the live input, the
// picture and the recorder take over where the recording stops.

#include <cstddef>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "platform/engine/engine.h"

namespace pinlight {

class ReplayRecorder;

struct RebuildResult {
  bool ok = false;
  std::string message;   ///< why it failed, or what was rebuilt ("Table_Comet at 312.4 s: score ...")
  double wallSeconds = 0;  ///< how long the rebuild took
  GameSummary state;       ///< the game's state afterwards
};

/// Loads `replay`'s scene into `engine` and plays the recording to its end.
/// `liveSources` are the input service's sources held off meanwhile (the
/// window, the built-in player); `recorder`, when given, is paused and then
/// goes on with the recording. Fails (and leaves the scene as the playback
/// left it) when the recording is refused or does not reach its last checkpoint.
RebuildResult rebuildGame(pl::engine::Engine& engine, const Replay& replay, ReplayRecorder* recorder,
                          const std::vector<std::size_t>& liveSources, const std::string& path);

}  // namespace pinlight
