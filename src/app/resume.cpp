/*
 * Brings a saved game back by playing its whole recording at once in the live engine. The scene is
 * loaded first, then live input, picture, sound and preferences are set aside, the player runs to
 * the end or to the first divergence, and everything is put back before the result is judged. Only
 * a playback that reaches the end without diverging is handed to the recorder to be continued.
 */
#include "app/resume.h"

#include <chrono>
#include <memory>

#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/replay_setup.h"
#include "app/session_controls.h"
#include "platform/audio/audio_service.h"
#include "platform/input/input_service.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/render_service.h"

namespace pinlight {

RebuildResult rebuildGame(pl::engine::Engine& engine, const Replay& replay, ReplayRecorder* recorder,
                          const std::vector<std::size_t>& liveSources, const std::string& path) {
  RebuildResult out;
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  // Loaded before anything is switched off, so a refusal can return without restoring anything.
  std::unique_ptr<pl::engine::Scene> scene = loadReplayScene(engine, replay, path, error);
  if (!scene) {
    out.message = error;
    return out;
  }

  // Everything live is held off while the recording plays: the window's and
  // the built-in player's input, the picture, the sound, the preferences file
  // (the game reads the preferences it read then, and writes nothing to disk
  // twice).
  auto& inputService = pl::input::inputServiceOf(engine);
  for (std::size_t s : liveSources) inputService.setSourceEnabled(s, false);
  auto* render = engine.service<pl::render::RenderService>();
  // Remembered, so that drawing which was already off stays off afterwards.
  const bool drawing = render && render->drawing();
  if (render) render->setDrawing(false);
  auto& audio = pl::audio::audioOf(engine);
  const float volume = audio.listenerVolume();
  audio.setListenerVolume(0);
  auto* prefs = engine.service<pl::prefs::PrefsService>();
  std::unique_ptr<pl::prefs::Store> realPrefs;
  // The real store is held here during the playback and has to go back before live play continues.
  if (prefs) realPrefs = prefs->replaceStore(storeWith(replay.prefs));
  auto* controls = engine.service<SessionControls>();
  if (controls) controls->setReplaying(true);
  if (recorder) recorder->setPaused(true);

  // Added before setScene(), because the player takes up the recorded state when the scene starts.
  auto& player = engine.emplaceService<ReplayPlayer>(engine, replay);
  engine.setScene(std::move(scene));
  player.runTo(replay.frames.size(), true);

  // The player stays in the engine as a service, so its source is turned off before live input
  // returns.
  inputService.setSourceEnabled(player.inputSource(), false);
  if (controls) {
    controls->dismiss();
    controls->setReplaying(false);
  }
  if (prefs) prefs->replaceStore(std::move(realPrefs));
  // A volume other than 0 was set during the playback, and it is kept instead of the old one.
  if (audio.listenerVolume() == 0) audio.setListenerVolume(volume);
  if (render) render->setDrawing(drawing);
  for (std::size_t s : liveSources) inputService.setSourceEnabled(s, true);

  out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.state = player.state();
  const ReplayCheckpoint* last = replay.lastCheckpoint();
  if (player.divergence()) {
    out.message = "the recorded game went another way when played again, " + player.divergence()->describe();
    if (recorder) recorder->setPaused(false);
    return out;
  }
  if (!player.atEnd()) {
    out.message = "the recording stops early";
    if (recorder) recorder->setPaused(false);
    return out;
  }
  // This also ends the recorder's pause, which the two returns above do themselves.
  if (recorder) recorder->continueWith(replay);
  char text[96];
  std::snprintf(text, sizeof text, " at %.1f s (played again in %.2f s): ", replay.secondsAt(replay.frames.size()),
                out.wallSeconds);
  out.message = replay.tableName() + text + out.state.describe();
  // The last checkpoint has to lie exactly at the end: for 600 frames it must be the one with
  // frame 600, and its state must equal the rebuilt one.
  out.ok = last != nullptr && last->frame == replay.frames.size() && last->state == out.state;
  if (!out.ok && last) out.message = "the recording's last checkpoint is not at its end";
  return out;
}

}  // namespace pinlight
