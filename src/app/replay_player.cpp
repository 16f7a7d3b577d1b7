/*
 * Drives an engine through recorded frames and compares the outcome with the recorded checkpoints.
 * A scene start rewinds the cursors and puts back the generator state and the held input. After
 * that step() runs one frame with its recorded time, feed() supplies that frame's events through
 * the source added in the constructor, and endFrame() counts the frame and checks the state. They
 * share frame_, which is the index of the frame being run until endFrame() raises it to the number
 * of frames played.
 */
#include "app/replay_player.h"

#include <cstdio>

#include "platform/input/input_service.h"

namespace pinlight {

std::string ReplayDivergence::describe() const {
  char text[96];
  std::snprintf(text, sizeof text, "at %.2f s (frame %u): ", seconds, frame);
  std::string out = text + std::string("recorded ") + recorded.describe() + "; played " + played.describe();
  if (recorded.score == played.score && recorded.events == played.events && recorded.ball == played.ball)
    out += " (the score and counts agree; the balls, lamps or LCD differ)";
  return out;
}

ReplayPlayer::ReplayPlayer(pl::engine::Engine& engine, const Replay& replay) : engine_(engine), replay_(replay) {
  source_ = pl::input::inputServiceOf(engine_).addSource([this](pl::input::Input& in) { feed(in); });
}

void ReplayPlayer::sceneStarting(pl::engine::Engine& engine, pl::engine::Scene& scene) {
  // A scene the game switches to after the recording's own is past its end.
  if (started_ && !restart_) {
    active_ = false;
    return;
  }
  started_ = true;
  restart_ = false;
  active_ = true;
  scene_ = &scene;
  probe_ = TableProbe{};
  frame_ = 0;
  nextEvent_ = 0;
  nextCheckpoint_ = 0;
  seconds_ = 0;
  divergence_.reset();
  // The seed is only the fallback for a generator state that setState() does not accept.
  if (!engine.random().setState(replay_.random)) engine.random().setSeed(replay_.seed);
  pl::input::Input& input = pl::input::inputOf(engine);
  // Cleared first, so that nothing held before the start mixes with the recorded initial input.
  input.reset();
  for (const pl::input::InputEvent& e : replay_.initialInput) {
    input.apply(e);
    if (e.type == pl::input::InputEvent::Type::ScreenSize && onScreenSize_) onScreenSize_(e.width, e.height);
  }
}

void ReplayPlayer::sceneUnloading(pl::engine::Engine&, pl::engine::Scene& scene) {
  if (&scene == scene_) active_ = false;
}

void ReplayPlayer::feed(pl::input::Input& input) {
  if (!feeding_ || !active_) return;
  const auto& events = replay_.events;
  while (nextEvent_ < events.size() && events[nextEvent_].frame < frame_) ++nextEvent_;
  // Events carry the index of their frame: those of frame 0 are applied while frame_ is still 0.
  for (; nextEvent_ < events.size() && events[nextEvent_].frame == frame_; ++nextEvent_) {
    const pl::input::InputEvent& e = events[nextEvent_].event;
    input.apply(e);
    if (e.type == pl::input::InputEvent::Type::ScreenSize && onScreenSize_) onScreenSize_(e.width, e.height);
  }
}

GameSummary ReplayPlayer::state() {
  pl::engine::Scene* scene = engine_.scene();
  if (!scene) return {};
  if (probe_.scene() != scene) probe_.attach(*scene);
  return probe_.summary();
}

void ReplayPlayer::endFrame(pl::engine::Engine& engine) {
  pl::engine::Scene* scene = engine.scene();
  if (!active_ || !scene || atEnd()) return;
  ++frame_;
  seconds_ += scene->time().unscaledDeltaTime;
  const auto& checks = replay_.checkpoints;
  while (nextCheckpoint_ < checks.size() && checks[nextCheckpoint_].frame < frame_) ++nextCheckpoint_;
  // Checkpoints carry a count instead of an index: one with frame 120 is compared once the 120th
  // frame has run and frame_ has become 120.
  if (nextCheckpoint_ < checks.size() && checks[nextCheckpoint_].frame == frame_) {
    const GameSummary now = state();
    // Only the first mismatch is kept; later ones do not overwrite it.
    if (!divergence_ && !(now == checks[nextCheckpoint_].state))
      divergence_ = ReplayDivergence{static_cast<std::uint32_t>(frame_), seconds_, checks[nextCheckpoint_].state, now};
    ++nextCheckpoint_;
  }
}

bool ReplayPlayer::step() {
  if (atEnd() || !active_) return false;
  engine_.runFrame(replay_.frames[frame_]);
  return true;
}

bool ReplayPlayer::runTo(std::size_t frame, bool stopAtDivergence) {
  // The divergence is tested after each step, so one found on the very last frame still returns
  // false.
  while (frame_ < frame && step())
    if (stopAtDivergence && divergence_) return false;
  return frame_ >= frame || atEnd();
}

}  // namespace pinlight
