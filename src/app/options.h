#pragma once
// The command line of pinlight, shared by its run modes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pinlight {

struct Options {
  bool headless = false;            ///< null audio and input, fixed frame time
  std::string scene;                ///< start scene by name (empty: build index 0; headless or autoplay: the first table)
  std::string sceneFile;            ///< start scene by path
  std::optional<double> seconds;    ///< headless: simulated seconds (10 when not given); window: closes after
  std::uint64_t seed = 1;           ///< random generator seed
  bool autoplay = false;            ///< the built-in player plays (headless, screenshot and window)
  std::string assets;               ///< the assets folder
  bool validate = false;            ///< `pinlight validate`
  std::vector<std::string> validateFiles;  ///< files to validate; none: the build list and its scenes
  int width = 1280, height = 720;   ///< window (logical) or offscreen size
  bool fullscreen = false;          ///< start in desktop fullscreen
  bool portrait = false;            ///< a portrait-shaped window
  std::string screenshot;           ///< PNG to write, empty for none
  double screenshotAt = 1;          ///< scene seconds at which the screenshot is taken
  std::string prefs;                ///< preferences file; empty: the user's file in a window, none otherwise
  std::string adverts;              ///< advert provider "house", "instant" or "none"; empty: the settings' in a window, none otherwise
  std::vector<int> answers;         ///< answers for the alert dialogs to come (headless runs)
  std::string inputScript;          ///< --input-script: keys and touches by frame played into headless and screenshot runs
  std::string record;               ///< --record: write the run's recording to this file
  std::string replay;               ///< --replay: play this recording (window) or check it (headless)
  std::string resume;               ///< --resume: continue the game recorded in this file
  float skill = 0.5f;               ///< the built-in player's skill, 0 (novice) to 1 (good); Autoplayer::kDefaultSkill
  // `pinlight report`
  bool report = false;
  int reportBalls = 1000;           ///< balls the report plays
  std::string reportOut;            ///< the page to write; empty: report-NAME.html
  int jobs = 0;                     ///< worker processes; 0: one per core
};

/// Seconds a headless run simulates when --seconds is not given.
inline constexpr double kDefaultHeadlessSeconds = 10;

}  // namespace pinlight
