/*
 * Looks for a left game as a scene starts, asks about it at the end of a frame and holds the
 * answer until the window's loop takes it. The game moves from pending_ to answer_ when a button
 * is pressed, and take empties answer_. A further scene start clears pending_ and asked_.
 */
#include "app/resume_offer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/replay_recorder.h"
#include "app/replay_setup.h"
#include "platform/engine/log.h"
#include "platform/services/services.h"

namespace pinlight {

ResumeOffer::ResumeOffer(ReplayLibrary& library, std::string sceneFile)
    : library_(library), sceneFile_(std::move(sceneFile)) {}

void ResumeOffer::sceneStarting(pl::engine::Engine& engine, pl::engine::Scene& scene) {
  // The run's first scene may be a table from a file, which its recording names by path.
  const std::string table = firstScene_ && !sceneFile_.empty() ? sceneFile_ : scene.name();
  firstScene_ = false;
  pending_.reset();
  asked_ = false;
  // The table is marked before its file is looked for, so a restart in the same run asks nothing,
  // even if the first start found no file.
  if (!offered_.insert(table).second) return;
  const std::string path = library_.resumePath(table);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::string error;
  std::optional<Replay> replay = readReplayFile(path, error);
  if (replay) {
    const std::string hash = sceneContentHash(engine.config().assetsRoot.string(), replay->scene, replay->sceneFile,
                                              replay->inputMap, error);
    error = hash.empty() ? error : replayRefusal(*replay, path, hash);
  }
  if (!replay || !error.empty() || replay->checkpoints.empty()) {
    // A game this build cannot continue is kept with the finished ones, so nothing is lost.
    pl::log::warn("resume: the game left on ", table, " cannot be continued: ",
                  error.empty() ? "the recording holds no checkpoint" : error);
    if (replay) library_.keep(*replay, error);
    library_.dropResume(table);
    return;
  }
  pending_ = Answer{false, std::move(*replay), path, table};
}

void ResumeOffer::endFrame(pl::engine::Engine& engine) {
  if (!pending_ || asked_) return;
  auto* services = engine.service<pl::services::Services>();
  // Returning before asked_ is set lets the next frame try again.
  if (!services) return;
  asked_ = true;
  const GameSummary& left = pending_->replay.lastCheckpoint()->state;
  // A state still at ball 0 is worded as ball 1.
  char text[200];
  std::snprintf(text, sizeof text, "Your last game here was left on ball %d with %d points. Continue it where it stopped?",
                std::max(1, left.ball), left.score);
  const bool shown = services->alert().show("CONTINUE YOUR GAME?", text, {"NEW GAME", "CONTINUE"}, [this](int button) {
    if (!pending_) return;
    pending_->resume = button == 1;  // the last button, which Return and a controller's A press
    // A moved-from optional still counts as filled, hence the reset after it; take does the same
    // with answer_.
    answer_ = std::move(pending_);
    pending_.reset();
  });
  // A dialog that could not be shown drops the offer, and offered_ keeps it from returning in this
  // run.
  if (!shown) pending_.reset();
}

std::optional<ResumeOffer::Answer> ResumeOffer::take() {
  std::optional<Answer> out = std::move(answer_);
  answer_.reset();
  return out;
}

}  // namespace pinlight
