// pinlight: the command line picks a run mode; the modes are in run_*.cpp.

#include "app/command_line.h"
#include "app/runs.h"
#include "app/validate.h"

int main(int argc, char** argv) {
  const pinlight::CommandLine cl = pinlight::parseCommandLine(argc, argv);
  if (cl.exitStatus >= 0) return cl.exitStatus;
  const pinlight::Options& opt = cl.options;
  if (opt.validate) return pinlight::validateFiles(opt.assets, opt.validateFiles);
  if (opt.report) return pinlight::runReport(opt);
  if (!opt.screenshot.empty()) return pinlight::runScreenshot(opt);
  if (opt.headless) return pinlight::runHeadless(opt);
  if (!opt.replay.empty()) return pinlight::runReplayWindow(opt);
  return pinlight::runWindow(opt);
}
