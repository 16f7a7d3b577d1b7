/*
 * Turns the program's arguments into an Options value, or into an exit status when the run should
 * stop there. parseCommandLine binds plain texts and flags straight into Options, but gathers
 * numbers and sizes as typed in Texts; convert then checks those and the combinations of options,
 * so it has to run after the parse and after the subcommand flags are set. Bad input prints one
 * line on stderr and ends in status 2, whether the CLI library or convert finds it. The help text
 * ends with the tables read from the build list in the assets folder, and a list that cannot be
 * read shows its reason there instead.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"

namespace pinlight {

namespace {

// Longest run --seconds and --at accept: about 115 days. The frame counts
// of longer runs would not fit the counters that report them.
constexpr double kMaxSeconds = 1e7;

// A decimal number, all of the text, finite (no nan or inf).
bool readNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod never clears errno, so a range error left by an earlier call would otherwise make a
  // good number fail.
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // The end pointer must reach the end of the text: "12abc" stops at the a and is refused. "1e999"
  // sets ERANGE, while "inf" and "nan" parse without an error and are caught by isfinite. `out` is
  // written only on success.
  if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// "WxH" → width and height (both 64 to 16384).
bool readSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, rest = 0;
  // The fourth conversion is there to catch trailing text: "1280x720" fills exactly three,
  // "1280x720p" fills four and "1280x" only two, so both of these are refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
  // Written only once both sides have passed, so a refused text leaves the caller's size as it
  // was.
  w = a;
  h = b;
  return true;
}

// A whole number of decimal digits that fits 64 bits. The digits are checked first because
// strtoull by itself takes blanks and signs, and would turn "-1" into 18446744073709551615. One
// more than that largest value sets ERANGE and is refused. --balls and --jobs are read with it too
// and apply their own, smaller limits afterwards.
bool readSeed(const std::string& text, std::uint64_t& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

// Prints the message and hands back exit status 2, so that a check can report and leave in one
// return statement.
int fault(const std::string& message) {
  std::fprintf(stderr, "pinlight: %s\nRun with --help for the options.\n", message.c_str());
  return 2;
}

// The option values as typed, checked after parsing so that each gets its own message.
struct Texts {
  // An empty text means the option was not given: convert skips it and the default in Options
  // stays.
  std::string seconds, at, seed, windowed, balls, jobs, skill;
};

// Checks and converts the typed values; 0 when all are good, else the exit status.
int convert(const Texts& t, Options& opt) {
  // Stops at the first fault, so one message is printed per run. Options may be partly filled by
  // then, which does no harm as long as the caller looks at the status before using them.
  if (!t.seconds.empty()) {
    double v = 0;
    const bool number = readNumber(t.seconds, v);
    // 0 is refused here, while --at below accepts it. The hint about the upper limit is added only
    // when the text was a number but too large, not for text that is no number at all.
    if (!number || v <= 0 || v > kMaxSeconds)
      return fault("--seconds: expected a positive number of seconds, got '" + t.seconds + "'" +
                   (number && v > kMaxSeconds ? " (at most 10000000)" : ""));
    opt.seconds = v;
  }
  if (!t.at.empty()) {
    double v = 0;
    const bool number = readNumber(t.at, v);
    if (!number || v < 0 || v > kMaxSeconds)
      return fault("--at: expected a number of seconds, 0 or more, got '" + t.at + "'" +
                   (number && v > kMaxSeconds ? " (at most 10000000)" : ""));
    opt.screenshotAt = v;
  }
  if (!t.seed.empty() && !readSeed(t.seed, opt.seed))
    return fault("--seed: expected a whole number from 0 to 18446744073709551615, got '" + t.seed + "'");
  // Must come before --windowed, whose size then replaces this one: --portrait alone gives
  // 540x960, --portrait with --windowed 600x800 gives 600x800.
  if (opt.portrait) {
    opt.width = 540;
    opt.height = 960;
  }
  if (!t.windowed.empty() && !readSize(t.windowed, opt.width, opt.height))
    return fault("--windowed: expected WIDTHxHEIGHT, e.g. 1280x720 (64 to 16384 each), got '" + t.windowed + "'");
  if (!opt.scene.empty() && !opt.sceneFile.empty()) return fault("--table and --scene-file: give one of them, not both");
  if (!t.skill.empty()) {
    double v = 0;
    if (!readNumber(t.skill, v) || v < 0 || v > 1)
      return fault("--skill: expected a number from 0 (a novice) to 1 (a good player), got '" + t.skill + "'");
    opt.skill = static_cast<float>(v);
  }
  if (!t.balls.empty()) {
    std::uint64_t v = 0;
    if (!readSeed(t.balls, v) || v < 1 || v > 10'000'000)
      return fault("--balls: expected a whole number of balls from 1 to 10000000, got '" + t.balls + "'");
    // The cast to int cannot overflow, as the range check has already limited the value to
    // 10000000.
    opt.reportBalls = static_cast<int>(v);
  }
  if (!t.jobs.empty()) {
    std::uint64_t v = 0;
    // No lower limit is needed: the value is unsigned, and 0 is allowed as the request for one
    // process per core.
    if (!readSeed(t.jobs, v) || v > 256)
      return fault("--jobs: expected a number of worker processes from 1 to 256 (0: one per core), got '" + t.jobs + "'");
    opt.jobs = static_cast<int>(v);
  }
  if (opt.report && (!opt.replay.empty() || !opt.resume.empty() || !opt.record.empty() || !opt.screenshot.empty()))
    return fault("report: plays its own balls; leave out --replay, --resume, --record and --screenshot");
  // The recording to be played, from whichever of the two options was given. When both were, the
  // next line refuses them, so the messages after it can name the right option by testing --replay
  // alone.
  const std::string& played = !opt.replay.empty() ? opt.replay : opt.resume;
  if (!opt.replay.empty() && !opt.resume.empty()) return fault("--replay and --resume: give one of them, not both");
  if (!played.empty() && (!opt.scene.empty() || !opt.sceneFile.empty()))
    return fault(std::string(opt.replay.empty() ? "--resume" : "--replay") +
                 " plays the table the recording names; leave out --table and --scene-file");
  // Only --replay excludes --record and the other sources of input; a resumed game passes these
  // checks and may be recorded or played on by the built-in player.
  if (!opt.replay.empty() && !opt.record.empty())
    return fault("--replay and --record: a replay is already a recording; leave out --record");
  if (!opt.replay.empty() && (opt.autoplay || !opt.inputScript.empty()))
    return fault(std::string("--replay and ") + (opt.autoplay ? "--autoplay" : "--input-script") +
                 ": a replay plays the recorded input only");
  return 0;
}

}  // namespace

std::string joinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The scene names in the build list, or an empty list with the reason in `error`, which may be
// null when the caller does not want it. On success `error` is not touched.
std::vector<std::string> buildListOf(const std::string& assetsRoot, std::string* error) {
  const std::string path = assetsRoot + "/" + pl::engine::kBuildListPath;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> names;
  std::string reason;
  if (!in) {
    reason = path + ": cannot be read";
  } else {
    std::stringstream text;
    text << in.rdbuf();
    // A list that fails to parse is dropped whole: the names read so far are not returned, and the
    // parser's reason gets the path put in front.
    if (pl::engine::parseBuildList(text.str(), names, reason)) return names;
    reason = path + ": " + reason;
  }
  if (error) *error = reason;
  return {};
}

std::string helpFooter(const std::string& assetsRoot) {
  std::string error;
  const std::vector<std::string> tables = buildListOf(assetsRoot, &error);
  std::string text =
      "Tables and scenes (the build list; with no --table a window starts on the first, the consent step and\n"
      "the menu, and a headless or --autoplay run on the first table):\n  ";
  // A missing or broken list must not stop the help from being shown, so its reason takes the
  // place of the names.
  text += tables.empty() ? "(none: " + error + ")" : joinNames(tables);
  text +=
      "\n\nKeys:\n"
      "  return             insert a coin when no game runs; hold to pull the plunger, let go to launch\n"
      "  left / right shift the left and right flippers\n"
      "  r / t / f          nudge the table from the left, the right, the front\n"
      "  e                  pause and resume\n"
      "  c                  next camera view\n"
      "  escape             pause a game; asks to quit when no game runs or while paused\n"
      "                     (escape again or return quits, any other key plays on)\n"
      "  F11                fullscreen\n"
      "Controller: shoulder buttons or triggers flip, A is the plunger (and the coin),\n"
      "  Start inserts a coin or pauses, Y changes the view, the d-pad nudges,\n"
      "  Back is like escape; in menus the d-pad or left stick moves, A confirms, B goes back.\n"
      "Preferences and best scores: $XDG_DATA_HOME/pinlight/prefs.json (or\n"
      "  ~/.local/share/pinlight/prefs.json); headless and screenshot runs keep none unless --prefs is given.";
  return text;
}

// The caller has to look at exitStatus first: it is set when the run is over already (0 after the
// help, 2 after a fault) and left at its initial value when the options are good to use.
CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine out;
  Options& opt = out.options;
  // Set before the parse, since an option that is not given leaves its bound variable alone;
  // --assets replaces it.
  opt.assets = PL_ASSETS_DIR;
  Texts texts;
  CLI::App app{"Pinlight: a 3D pinball game. With no options it opens a window on the start scene."};
  app.add_flag("--headless", opt.headless, "run without window, sound or input devices, with a fixed frame time");
  app.add_option("--table,--scene", opt.scene, "table (scene) to start on, by name; see the list below")
      ->type_name("NAME");
  app.add_option("--scene-file", opt.sceneFile, "scene file to start on, by path")->type_name("FILE");
  app.add_option("--seconds", texts.seconds,
                 "headless: simulated seconds to run (default 10); in a window: close after S seconds")
      ->type_name("S");
  app.add_option("--seed", texts.seed, "seed of the random generator (default 1)")->type_name("N");
  app.add_flag("--autoplay", opt.autoplay,
               "a built-in player plays the table (in a window: a demo to watch or record)");
  app.add_option("--assets", opt.assets, "the assets folder")->type_name("DIR");
  app.add_option("--prefs", opt.prefs,
                 "preferences file (best scores, settings); default: the user's file in a window, none headless")
      ->type_name("FILE");
  // The names are checked by the library during the parse, so a wrong one never reaches convert.
  app.add_option("--adverts", opt.adverts,
                 "advert provider: house (the game's own panel), instant (tests) or none; default: the settings' "
                 "(assets/services.json) in a window, none otherwise")
      ->type_name("NAME")
      ->check(CLI::IsMember({"house", "instant", "none"}));
  app.add_option("--answer", opt.answers,
                 "answer the next alert dialog with button N (0 the first); repeat for later dialogs")
      ->type_name("N");
  app.add_option("--input-script", opt.inputScript, "play an input script (keys, touches by frame) into a headless or screenshot run")
      ->type_name("FILE");
  app.add_option("--windowed", texts.windowed, "window size (logical points; also the screenshot size)")
      ->type_name("WxH");
  app.add_flag("--fullscreen", opt.fullscreen, "start in desktop fullscreen (F11 toggles)");
  app.add_flag("--portrait", opt.portrait, "a portrait-shaped window (540x960 unless --windowed)");
  app.add_option("--screenshot", opt.screenshot, "render offscreen and write this PNG, then exit")->type_name("FILE");
  app.add_option("--at", texts.at, "scene seconds at which --screenshot is taken (default 1)")->type_name("S");
  app.add_option("--record", opt.record,
                 "write a recording of the run (seed, frame times, input) to FILE; a window keeps its games "
                 "beside the preferences without it")
      ->type_name("FILE");
  app.add_option("--replay", opt.replay,
                 "play a recording in the window (space pauses, - and + change the speed, 1-9 jump to a ball); "
                 "with --headless, check that it gives the recorded score and counts (exit 1 if not)")
      ->type_name("FILE");
  app.add_option("--resume", opt.resume, "continue the game recorded in FILE (played again at full speed first)")
      ->type_name("FILE");
  app.add_option("--skill", texts.skill, "the built-in player's skill, 0 (a novice) to 1 (a good player); default 0.5")
      ->type_name("S");
  auto* report = app.add_subcommand(
      "report", "play balls with the built-in player (--table NAME, --seed S) and write a page for the table's designer");
  // Lets options that the subcommand does not know go to the main program, so "report --table NAME
  // --seed 5" works with these options after the word report.
  report->fallthrough();
  report->add_option("--balls", texts.balls, "balls to play (default 1000), each from a new game on its own seed")
      ->type_name("N");
  report->add_option("--out", opt.reportOut, "the page to write (default report-NAME.html)")->type_name("FILE");
  report->add_option("--jobs", texts.jobs, "worker processes (default: one per core)")->type_name("N");
  auto* validate = app.add_subcommand(
      "validate", "check scene files and print every fault; with no file, the build list and each of its scenes");
  validate->add_option("files", opt.validateFiles, "scene files, or a build list (build.json)")->type_name("FILE");
  // Given as a function so that the build list is read only when the help is printed, from the
  // folder that opt.assets holds at that moment.
  app.footer([&opt] { return helpFooter(opt.assets); });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives here as an exception. exit() prints the help or the error and
    // returns 0 for the help; the library's various error codes are all turned into 2, the status
    // that convert uses.
    const int status = app.exit(e);
    out.exitStatus = status == 0 ? 0 : 2;
    return out;
  }
  // A subcommand converts to true when it was on the command line. This has to happen before
  // convert, which reads opt.report to refuse options that a report cannot be combined with.
  opt.validate = static_cast<bool>(*validate);
  opt.report = static_cast<bool>(*report);
  if (const int status = convert(texts, opt)) {
    out.exitStatus = status;
    return out;
  }
  // Only a warning: the run goes on and the status is not changed.
  if (!opt.screenshot.empty() && opt.seconds)
    std::fprintf(stderr, "pinlight: --seconds has no effect with --screenshot; --at sets the scene time\n");
  return out;
}

}  // namespace pinlight
