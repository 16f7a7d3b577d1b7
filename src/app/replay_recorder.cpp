/*
 * Builds a Replay while a scene runs and passes it to the sink. A scene start ends the former
 * recording and takes a snapshot of the settings, preferences, generator and held input; record()
 * then adds events, and endFrame() adds the frame time and watches the game's manager for games
 * and balls that start or end. Progress, game-over and final reports all go out after a call to
 * checkpoint(), so the state can be compared at the point where they stop. recording_ and paused_
 * gate both record() and endFrame().
 */
#include "app/replay_recorder.h"

#include <ctime>

#include "app/build_version.h"
#include "game/Manager_Game.h"
#include "platform/engine/file_read.h"
#include "platform/engine/log.h"
#include "platform/input/input_service.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/render_service.h"
#include "platform/services/services.h"

namespace pinlight {

namespace {

// Mixes bytes in the manner of FNV-1a: XOR, then multiply, so their order counts. The hash is
// carried in `h` from call to call, which lets several files share one result.
void fnv(std::uint64_t& h, const std::string& bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  h = (h ^ 0xff) * 1099511628211ull;  // ends the part, so "ab"+"c" differs from "a"+"bc"
}

}  // namespace

std::string sceneContentHash(const std::string& assetsRoot, const std::string& scene, const std::string& sceneFile,
                             bool inputMap, std::string& error) {
  std::uint64_t h = 1469598103934665603ull;
  std::string text;
  // A scene file takes precedence; the scene's name is used only when no file is given.
  const std::string path = sceneFile.empty() ? assetsRoot + "/scenes/" + scene + ".json" : sceneFile;
  if (!pl::engine::readWholeFile(path, text, error)) {
    error = path + ": " + error;
    return "";
  }
  fnv(h, text);
  if (inputMap) {
    std::string map, ignored;
    // A missing map is part of what the game read, like a present one.
    if (pl::engine::readWholeFile(assetsRoot + "/input.json", map, ignored)) fnv(h, map);
    else fnv(h, "(no input map)");
  }
  // Sixteen digits and the terminator. Zero padding keeps every hash the same length.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

ReplayRecorder::ReplayRecorder(pl::engine::Engine& engine, Settings settings, std::unique_ptr<RecordingSink> sink)
    : engine_(engine), settings_(std::move(settings)), sink_(std::move(sink)) {
  pl::input::inputOf(engine_).setRecorder(this);
}

ReplayRecorder::~ReplayRecorder() = default;

void ReplayRecorder::sceneStarting(pl::engine::Engine& engine, pl::engine::Scene& scene) {
  // Must be read before scene_ is set below. Unloading leaves scene_ as it is, so null means that
  // no scene has started yet.
  const bool firstScene = scene_ == nullptr;
  // Comes before replay_ is replaced, since the sink is still to get the old recording. It does
  // nothing when sceneUnloading() has already ended it.
  endRecording(RecordingEnd::SceneLeft);
  scene_ = &scene;
  replay_ = Replay{};
  replay_.build = buildVersion();
  replay_.buildText = buildDescription();
  // Only the first scene can be the one from the scene file; later ones are recorded by name.
  if (firstScene && !settings_.sceneFile.empty()) replay_.sceneFile = settings_.sceneFile;
  else replay_.scene = scene.name();
  replay_.seed = settings_.seed;
  replay_.startedAt = static_cast<std::int64_t>(std::time(nullptr));
  replay_.sessionControls = settings_.sessionControls;
  replay_.inputMap = settings_.inputMap;
  if (const auto* services = engine.service<pl::services::Services>()) {
    replay_.services = true;
    replay_.advertProvider = services->settings().advertProvider;
    replay_.advertSeconds = services->settings().advertSeconds;
    replay_.language = services->localization().language();
    // Only the run's first scene meets the dialogs in the order the answers were given.
    if (firstScene) replay_.alertAnswers = settings_.alertAnswers;
  }
  // The state is kept besides the seed, because a later scene can start with a generator that has
  // already been drawn from.
  replay_.random = engine.random().state();
  replay_.prefs = pl::prefs::storeOf(engine).values();
  const pl::render::ScreenSize size = pl::render::screenSizeOf(engine);
  replay_.screenWidth = size.width;
  replay_.screenHeight = size.height;
  pl::input::Input& input = pl::input::inputOf(engine);
  replay_.initialInput = input.heldState();
  std::string error;
  replay_.contentHash = sceneContentHash(engine.config().assetsRoot.string(), replay_.scene, replay_.sceneFile,
                                         replay_.inputMap, error);
  if (!error.empty()) pl::log::warn("replay: ", error, "; the recording of this scene cannot be checked against it");
  // With the input at frame 41, events stamped 42 belong to the recording's frame 0, and events
  // still stamped 41 go to initialInput.
  firstFrame_ = input.frame() + 1;
  firstStep_ = 0;
  wasPlaying_ = false;
  lastBall_ = 0;
  games_ = 0;
  gameStart_ = 0;
  recording_ = true;
  probe_ = TableProbe{};
  lastSave_ = std::chrono::steady_clock::now();
}

void ReplayRecorder::sceneUnloading(pl::engine::Engine&, pl::engine::Scene& scene) {
  if (&scene == scene_) endRecording(RecordingEnd::SceneLeft);
}

void ReplayRecorder::record(std::int64_t frame, const pl::input::InputEvent& event) {
  if (!recording_ || paused_) return;
  if (frame < firstFrame_) {
    // Applied after the scene started but before its first frame: held from the start.
    replay_.initialInput.push_back(event);
    return;
  }
  const pl::engine::Scene* scene = engine_.scene();
  ReplayEvent e;
  e.frame = static_cast<std::uint32_t>(frame - firstFrame_);
  e.step = (scene ? scene->time().stepCount : 0) - firstStep_;
  e.event = event;
  replay_.events.push_back(e);
}

void ReplayRecorder::endFrame(pl::engine::Engine& engine) {
  pl::engine::Scene* scene = engine.scene();
  if (!recording_ || paused_ || !scene || scene != scene_) return;
  replay_.frames.push_back(scene->time().unscaledDeltaTime);
  if (probe_.scene() != scene) probe_.attach(*scene);
  const Manager_Game* manager = probe_.manager();
  // Counted after the push, so it includes the frame that has just ended: 1 after the first.
  const auto frame = static_cast<std::uint32_t>(replay_.frames.size());
  bool saveNow = false;
  if (manager) {
    const bool playing = manager->b_Game;
    // Ball_num 0 is reported as ball 1, which leaves 0 free to mean that no game is running.
    const int ball = playing ? manager->Ball_num + 1 : 0;
    if (playing && !wasPlaying_) {
      ++games_;
      gameStart_ = frame;
      // Makes the first ball of a new game count as a change even when the last game also ended on
      // that ball.
      lastBall_ = 0;
    }
    if (playing && ball != lastBall_) {
      replay_.balls.push_back({frame, games_, ball});
      lastBall_ = ball;
      // A new ball is saved at once, without waiting for the save period.
      saveNow = true;
    }
    if (!playing && wasPlaying_) {
      checkpoint();
      // The marks of a finished game go on a copy, because replay_ itself keeps growing after the
      // game.
      Replay kept = replay_;
      kept.playFrom = gameStart_;
      kept.finished = true;
      if (sink_) sink_->gameOver(kept);
      lastSave_ = std::chrono::steady_clock::now();
    }
    wasPlaying_ = playing;
  }
  // With 120 this falls after frames 120, 240 and so on; 0 turns the regular checkpoints off.
  if (settings_.checkpointFrames > 0 && frame % settings_.checkpointFrames == 0) checkpoint();
  const auto now = std::chrono::steady_clock::now();
  // The period is measured in real time, not in simulated seconds. wasPlaying_ already holds this
  // frame's value, so a game that has just ended gets no progress report.
  if (wasPlaying_ && sink_ && (saveNow || std::chrono::duration<double>(now - lastSave_).count() >= settings_.savePeriod)) {
    checkpoint();
    replay_.playFrom = gameStart_;
    sink_->progress(replay_);
    lastSave_ = now;
  }
}

void ReplayRecorder::checkpoint() {
  const auto frame = static_cast<std::uint32_t>(replay_.frames.size());
  // One frame can ask twice, for example when frame 240 is a regular checkpoint and a save is due
  // as well. The second request adds nothing.
  if (!replay_.checkpoints.empty() && replay_.checkpoints.back().frame == frame) return;
  // Only the recording's own scene, while it is the engine's.
  pl::engine::Scene* scene = engine_.scene();
  if (!scene || scene != scene_) return;
  if (probe_.scene() != scene) probe_.attach(*scene);
  replay_.checkpoints.push_back({frame, probe_.summary()});
}

// Expects the engine's scene to have played all of the replay's frames already; the counters are
// then set as if this recorder had recorded them itself.
void ReplayRecorder::continueWith(Replay replay) {
  replay_ = std::move(replay);
  replay_.finished = false;
  recording_ = true;
  paused_ = false;
  scene_ = engine_.scene();
  probe_ = TableProbe{};
  if (engine_.scene()) probe_.attach(*engine_.scene());
  const pl::input::Input& input = pl::input::inputOf(engine_);
  // The frames played again were frames of this scene: the next one is frame `frames.size()`.
  firstFrame_ = input.frame() + 1 - static_cast<std::int64_t>(replay_.frames.size());
  firstStep_ = 0;
  // Taken from the last ball served, so the next game gets the following number and the ball in
  // play is not listed a second time.
  games_ = replay_.balls.empty() ? 0 : replay_.balls.back().game;
  lastBall_ = replay_.balls.empty() ? 0 : replay_.balls.back().ball;
  const Manager_Game* manager = probe_.manager();
  wasPlaying_ = manager && manager->b_Game;
  gameStart_ = replay_.playFrom;
  lastSave_ = std::chrono::steady_clock::now();
  // Written again at once: the scene start before it may have cleared the file it came from.
  if (wasPlaying_ && sink_) sink_->progress(replay_);
}

void ReplayRecorder::finish() { endRecording(RecordingEnd::RunOver); }

void ReplayRecorder::endRecording(RecordingEnd why) {
  if (!recording_) return;
  // Cleared first, so that finish() and a later unloading of the scene hand the recording over
  // only once.
  recording_ = false;
  // A scene that was left before its first frame ended has nothing to play, and the sink is not
  // told of it.
  if (replay_.frames.empty()) return;
  checkpoint();
  replay_.finished = true;
  // A game cut short is played from its own start; otherwise playFrom keeps the value it had.
  if (wasPlaying_) replay_.playFrom = gameStart_;
  if (sink_) sink_->ended(replay_, why, wasPlaying_);
}

}  // namespace pinlight
