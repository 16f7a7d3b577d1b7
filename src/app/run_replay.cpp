// Playing recordings back: --headless --replay checks that a recording
// reproduces its game exactly; --replay in a window lets a person watch it.
#include <cstdio>
#include <memory>

#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/replay_setup.h"
#include "app/runs.h"
#include "app/table_probe.h"
#include "platform/engine/log.h"

namespace pinlight {

// Returns 0 only when playback meets no divergence and the recording holds a checkpoint; an
// unreadable file, a failed start and a divergence all return 1.
int runReplayCheck(const Options& opt) {
  std::string error;
  const std::optional<Replay> replay = readReplayFile(opt.replay, error);
  if (!replay) {
    std::fprintf(stderr, "pinlight: %s\n", error.c_str());
    return 1;
  }
  pl::engine::Engine engine(replayEngineConfig(opt));
  ReplayPlayer* player = setUpReplay(engine, *replay, true, error);
  // The scene is started only once the player is set up, so error still tells of the step that
  // failed first.
  if (!player || !startReplay(engine, *replay, opt.replay, error)) {
    std::fprintf(stderr, "pinlight: %s\n", error.c_str());
    return 1;
  }
  // Plays from the very first frame, whereas the window's playback is watched from playFrom.
  player->runTo(replay->frames.size(), true);
  const ReplayCheckpoint* last = replay->lastCheckpoint();
  const double seconds = player->seconds();
  if (player->divergence()) {
    std::printf("replay: %s went another way %s\n", opt.replay.c_str(), player->divergence()->describe().c_str());
    return 1;
  }
  // With no checkpoint nothing was compared, so a run without divergence proves nothing and counts
  // as failed.
  if (!last) {
    std::printf("replay: %s holds no checkpoint to check against\n", opt.replay.c_str());
    return 1;
  }
  std::printf("replay: %s, %zu frames (%.1f s)%s: reproduced exactly, %s\n", replay->tableName().c_str(),
              replay->frames.size(), seconds, replay->finished ? "" : ", cut off (the run was stopped)",
              last->state.describe().c_str());
  return 0;
}

}  // namespace pinlight
