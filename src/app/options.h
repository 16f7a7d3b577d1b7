#pragma once
// The command line of pinlight, shared by its run modes.

#include <cstdint>
#include <string>
#include <vector>

namespace pinlight {

struct Options {
  bool headless = false;            ///< null audio and input, fixed frame time
  std::string scene;                ///< start scene by name
  std::string sceneFile;            ///< start scene by path
  double seconds = 10;              ///< headless: simulated seconds; window: real seconds when given
  bool secondsGiven = false;        ///< --seconds was on the command line
  std::uint64_t seed = 1;           ///< random generator seed
  bool autoplay = false;            ///< headless: the built-in player plays
  std::string assets;               ///< the assets folder
  std::vector<std::string> validateFiles;
  int width = 1280, height = 720;   ///< window (logical) or offscreen size
  bool fullscreen = false;          ///< start in desktop fullscreen
  bool portrait = false;            ///< a portrait-shaped window
  std::string screenshot;           ///< PNG to write, empty for none
  double screenshotAt = 1;          ///< scene seconds at which the screenshot is taken
};

}  // namespace pinlight
