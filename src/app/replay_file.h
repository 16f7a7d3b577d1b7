#pragma once
// A recorded game: everything that decides how it plays, so that playing it
// again gives the same game to the last bit. The game is deterministic (fixed
// physics step, one seeded generator, one thread), so that is the scene, the
// generator's state and the preferences when the scene started, what was
// held then, the frame time of every frame and every input event with the
// frame it came in, its time in that frame and the physics step it reached.
// Checkpoints of the game's state let a playback tell where it went another
// way; ball marks let it jump to a ball.
//
// The file is binary and small (varints; a frame time that repeats costs
// nothing, one in whole microseconds a byte or two), read with a check of
// every length, so a damaged or hostile file is refused with a reason and
// never read out of bounds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/table_probe.h"
#include "platform/engine/random.h"
#include "platform/input/input_event.h"
#include "platform/prefs/store.h"

namespace pinlight {

/// One input event of a recording.
struct ReplayEvent {
  std::uint32_t frame = 0;   ///< frame of the recording it came in (from 0)
  std::uint64_t step = 0;    ///< physics steps of the recording run before it reached the game
  pl::input::InputEvent event;  ///< with its time in the frame (`at`)
};

/// The game's state after a frame.
struct ReplayCheckpoint {
  std::uint32_t frame = 0;   ///< after this many frames of the recording
  GameSummary state;
};

/// The frame at which a ball was served.
struct ReplayBall {
  std::uint32_t frame = 0;   ///< the first frame it was on the table
  int game = 0;              ///< game of the recording, from 1
  int ball = 0;              ///< ball of that game, from 1
};

struct Replay {
  /// Version of the file layout this build writes.
  static constexpr std::uint32_t kFormat = 1;
  /// The extension of replay files.
  static constexpr const char* kExtension = ".plreplay";

  std::string build;           ///< buildVersion() of the build that recorded it
  std::string buildText;       ///< buildDescription() of that build, for messages
  std::string scene;           ///< the scene by name ("Table_Comet"), or empty
  std::string sceneFile;       ///< the scene file's path when it was loaded from a file
  std::string contentHash;     ///< hash of the scene file and the input map as read at the start
  std::uint64_t seed = 0;      ///< the run's --seed, for people
  std::int64_t startedAt = 0;  ///< seconds since 1970 when the recording began
  bool sessionControls = false;  ///< the window's own Escape and Start were on
  bool inputMap = false;       ///< assets/input.json was loaded (window runs)
  // The run's services (adverts, dialogs, the language of the texts), when it had them.
  bool services = false;
  std::string advertProvider;  ///< "house", "instant" or "none"
  float advertSeconds = 0;     ///< how long a house advert runs
  std::string language;        ///< the language whose table was loaded ("" none)
  std::vector<int> alertAnswers;  ///< --answer's answers, in order
  pl::engine::Random::State random{};  ///< the generator when the scene started
  pl::prefs::Values prefs;     ///< the preferences when the scene started
  int screenWidth = 0, screenHeight = 0;  ///< the renderer's frame size when the scene started
  std::vector<pl::input::InputEvent> initialInput;  ///< held when the scene started; applied before frame 0
  std::vector<float> frames;   ///< frame time of every frame, seconds (the runFrame argument)
  std::vector<ReplayEvent> events;
  std::vector<ReplayCheckpoint> checkpoints;  ///< in frame order; the last one is at the last frame
  std::vector<ReplayBall> balls;
  std::uint32_t playFrom = 0;  ///< where a window playback starts: the game it was kept for
  bool finished = false;       ///< ended on purpose (game over, scene left, run over), not cut off

  /// The scene as people call it: the name, else the file.
  std::string tableName() const { return scene.empty() ? sceneFile : scene; }
  /// Simulated seconds from the start to frame `frame` (all frames when past the end).
  double secondsAt(std::size_t frame) const;
  /// The last checkpoint, when there is one.
  const ReplayCheckpoint* lastCheckpoint() const { return checkpoints.empty() ? nullptr : &checkpoints.back(); }
};

/// The file's bytes.
std::string encodeReplay(const Replay& replay);
/// Reads a file's bytes; nothing with `error` saying what is wrong.
std::optional<Replay> decodeReplay(const std::string& bytes, std::string& error);

/// Reads and decodes a file; the error names the file.
std::optional<Replay> readReplayFile(const std::string& path, std::string& error);
/// Writes a replay the way the preferences are written (temporary file,
/// sync, rename), so a crash leaves the old or the new file.
bool writeReplayFile(const std::string& path, const Replay& replay, std::string& error);

/// Why `replay` cannot play on this build with `contentHash` (the hash of the
/// scene and input map it would load now); "" when it can.
std::string replayRefusal(const Replay& replay, const std::string& path, const std::string& contentHash);

}  // namespace pinlight
