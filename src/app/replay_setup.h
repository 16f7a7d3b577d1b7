#pragma once
// Setting an engine up to play a recording the way it was recorded: the
// services the game read (a renderer of the recorded frame size, the input
// map if it was loaded, the window's own controls if they were on, the
// preferences as they were), then the recording's scene.

#include <memory>
#include <string>

#include "app/options.h"
#include "app/replay_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/prefs/store.h"

namespace pinlight {

class ReplayPlayer;

/// Engine settings for a playback: the assets of `opt`, no fixed frame time (each frame gets its recorded one).
pl::engine::EngineConfig replayEngineConfig(const Options& opt);
/// A store in memory holding `values` (the preferences a recording started with).
std::unique_ptr<pl::prefs::Store> storeWith(const pl::prefs::Values& values);
/// Adds what the recorded game read to `engine`, which has no render,
/// preferences or replay services yet: a null renderer of the recorded size
/// when `nullRenderer` (else the caller added its own), null audio unless the
/// engine has audio, the preferences in memory as recorded, the input map,
/// the window's controls, and the player (returned). Null with `error` set
/// when the input map was loaded then and cannot be now.
ReplayPlayer* setUpReplay(pl::engine::Engine& engine, const Replay& replay, bool nullRenderer, std::string& error);
/// Checks the recording against this build and the scene it names and loads
/// that scene (not yet set); faults or the refusal in `error`.
std::unique_ptr<pl::engine::Scene> loadReplayScene(pl::engine::Engine& engine, const Replay& replay,
                                                   const std::string& path, std::string& error);
/// loadReplayScene, then makes it the engine's scene (the player starts with it).
bool startReplay(pl::engine::Engine& engine, const Replay& replay, const std::string& path, std::string& error);

}  // namespace pinlight
