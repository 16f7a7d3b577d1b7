// pinlight: the command line; the run modes are in run_*.cpp.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/options.h"
#include "app/runs.h"
#include "app/validate.h"
#include "platform/engine/log.h"

namespace {

// "WxH" → width and height (both positive).
bool parseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Pinlight: a 3D pinball game"};
  pinlight::Options opt;
  opt.assets = PL_ASSETS_DIR;
  std::string windowed;
  app.add_flag("--headless", opt.headless, "run without window, sound or input devices, with a fixed frame time");
  app.add_option("--scene,--table", opt.scene, "scene (table) to start on, by name");
  app.add_option("--scene-file", opt.sceneFile, "scene file to start on, by path");
  auto* seconds = app.add_option("--seconds", opt.seconds,
                                 "headless: simulated seconds to run; in a window: close it after these real seconds")
                      ->check(CLI::PositiveNumber);
  app.add_option("--seed", opt.seed, "seed of the random generator");
  app.add_flag("--autoplay", opt.autoplay, "headless: a built-in player plays the table");
  app.add_option("--assets", opt.assets, "the assets folder");
  app.add_option("--windowed", windowed, "window size WxH (logical points; also the screenshot size)");
  app.add_flag("--fullscreen", opt.fullscreen, "start in desktop fullscreen (F11 toggles)");
  app.add_flag("--portrait", opt.portrait, "a portrait-shaped window (540x960 unless --windowed)");
  app.add_option("--screenshot", opt.screenshot, "render offscreen and write this PNG, then exit");
  app.add_option("--at", opt.screenshotAt, "scene seconds at which --screenshot is taken")
      ->check(CLI::NonNegativeNumber);
  auto* validate = app.add_subcommand("validate", "check scene files and print every fault");
  validate->add_option("files", opt.validateFiles, "scene files")->required();
  CLI11_PARSE(app, argc, argv);

  if (*validate) return pinlight::validateFiles(opt.assets, opt.validateFiles);
  opt.secondsGiven = seconds->count() > 0;
  if (opt.portrait) {
    opt.width = 540;
    opt.height = 960;
  }
  if (!windowed.empty() && !parseSize(windowed, opt.width, opt.height)) {
    pl::log::error("--windowed ", windowed, ": expected WIDTHxHEIGHT, e.g. 1280x720 (64 to 16384 each)");
    return 2;
  }
  if (opt.scene.empty() && opt.sceneFile.empty()) opt.scene = "EngineDemo";
  if (!opt.screenshot.empty()) return pinlight::runScreenshot(opt);
  if (opt.headless) return pinlight::runHeadless(opt);
  return pinlight::runWindow(opt);
}
