#pragma once
// pinlight's run modes; each returns the process exit status.

#include <chrono>
#include <memory>

#include "app/options.h"
#include "platform/engine/engine.h"

namespace pinlight {

/// Headless: null backends, fixed frame time, prints a summary.
int runHeadless(const Options& options);
/// A window with GL, live input and sound, real time with vsync.
int runWindow(const Options& options);
/// Renders offscreen with the fixed frame time until the requested time and writes the PNG.
int runScreenshot(const Options& options);
/// --headless --replay: plays the recording with null backends and checks it
/// reproduces every checkpoint, the final score and counts; 1 when not.
int runReplayCheck(const Options& options);
/// --replay in a window: plays the recording with pause, speeds and ball jumps.
int runReplayWindow(const Options& options);

/// `pinlight report`: plays balls with the built-in player and writes the table's page.
int runReport(const Options& options);

/// When the process started (the clock of start-up measurements).
std::chrono::steady_clock::time_point processStart();

/// Engine settings of a run (assets, seed, optional fixed frame time).
pl::engine::EngineConfig engineConfig(const Options& options, bool fixedFrameTime);
/// Loads the start scene into `engine`: --scene-file, else --table, else build
/// index 0 of the build list. Prints the faults (an unknown table lists the
/// tables) and returns false when it fails.
bool startScene(pl::engine::Engine& engine, const Options& options);
/// Gives `engine` its preferences: the --prefs file, else the user's file when
/// `userFile` (window runs), else a store in memory that touches no file.
void attachPrefs(pl::engine::Engine& engine, const Options& options, bool userFile);
/// Gives `engine` its services (adverts, leaderboard beside the preferences, alert dialog,
/// terms, web pages): `window` runs open pages in the browser and use the settings' advert
/// provider; the others record the pages and have no adverts unless --adverts names one.
/// Call after attachPrefs.
void attachServices(pl::engine::Engine& engine, const Options& options, bool window);
/// Plays --input-script's script into the run (its input source's number in
/// `source`); false (with the fault printed) when it cannot be read.
bool attachInputScript(pl::engine::Engine& engine, const Options& options, std::size_t* source = nullptr);
/// Keeps the input's screen size equal to the renderer's frame size (every
/// frame); returns the number of that source in the input service.
std::size_t followFrameSize(pl::engine::Engine& engine);

}  // namespace pinlight
