// The program as a player starts it: the pinlight executable run as a child
// process with the arguments and environment of a first run, its exit status
// and what it prints checked. Windows open on SDL's offscreen driver, asked
// for by name, so no display is needed.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/store.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;     ///< exit status; 128 + signal when killed
  std::string output;  ///< stdout and stderr together
  bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
  int count(const std::string& text) const {
    int n = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
  }
};

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The program under test: this build's, or another one named by PL_PINLIGHT_EXE.
std::string program() {
  const char* other = std::getenv("PL_PINLIGHT_EXE");
  return other && *other ? other : PL_PINLIGHT;
}

// Runs pinlight with `args` under a 120 s limit; `env` is a prefix such as
// "env -u DISPLAY FOO=1". The run starts in the repository root.
Result run(const std::vector<std::string>& args, const std::string& env = "env") {
  std::string command = "cd " + quote(PL_SOURCE_DIR) + " && " + env + " timeout 120 " + quote(program());
  for (const auto& a : args) command += " " + quote(a);
  command += " 2>&1";
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return r;
}

// Runs that load the GL driver: in the sanitizer build the driver's own
// start-up allocations show up as leaks once SDL or EGL unloads it at exit
// (of an unknown module, or in libdbus), so leak checks are off for these
// children; the headless runs keep them, and the same engine code runs with
// them in the in-process tests.
const std::string kGlRun = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";
// A window run: SDL's invisible offscreen driver, asked for by name, and a null sound driver.
const std::string kOffscreen = "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + kGlRun;
// No display at all, whatever the test's environment has.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + kGlRun;

std::vector<std::string> buildList() {
  std::ifstream in(std::string(PL_SOURCE_DIR) + "/assets/scenes/build.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> names;
  const std::string s = text.str();
  const std::regex name("\"([A-Za-z0-9_]+)\"");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), name); it != std::sregex_iterator(); ++it)
    if ((*it)[1] != "scenes") names.push_back((*it)[1]);
  return names;
}

// The first scene of the build list that is a table (its file carries a Manager_Game).
std::string firstTable() {
  for (const std::string& name : buildList()) {
    std::ifstream in(std::string(PL_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find("\"Manager_Game\"") != std::string::npos) return name;
  }
  return {};
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pinlight_program_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The variables of a player whose home is the test folder.
  std::string home() const {
    return "HOME=" + quote(dir_.string()) + " XDG_DATA_HOME=" + quote((dir_ / "data").string());
  }
  fs::path dir_;
};

TEST_F(Program, BadNumbersGetAClearMessageAndNoRun) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::string png = (dir_ / "never.png").string();
  const Case cases[] = {
      {{"--seconds", "abc"}, "--seconds: expected a positive number of seconds, got 'abc'"},
      {{"--seconds", "-5"}, "--seconds: expected a positive number of seconds, got '-5'"},
      {{"--seconds", "0"}, "got '0'"},
      {{"--seconds", "nan"}, "got 'nan'"},
      {{"--seconds", "inf"}, "got 'inf'"},
      {{"--seconds", "1e400"}, "got '1e400'"},
      {{"--seconds", "1e300"}, "(at most 10000000)"},
      {{"--headless", "--seconds", "NaN"}, "got 'NaN'"},
      {{"--at", "-1", "--screenshot", png}, "--at: expected a number of seconds, 0 or more, got '-1'"},
      {{"--at", "nan", "--screenshot", png}, "got 'nan'"},
      {{"--seed", "x"}, "--seed: expected a whole number"},
      {{"--seed", "-1"}, "--seed: expected a whole number"},
      {{"--windowed", "10x10"}, "--windowed: expected WIDTHxHEIGHT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Result r = run(c.args, kNoDisplay);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_TRUE(r.has(c.message)) << r.output;
    EXPECT_LT(r.output.size(), 300u) << "a short message, not a dump: " << r.output;
    EXPECT_FALSE(r.has("frames:")) << "nothing may run";
  }
  EXPECT_FALSE(fs::exists(png)) << "a screenshot was taken at a refused time";
}

TEST_F(Program, UnknownTableListsTheTablesAndHelpEndsWithTablesAndKeys) {
  const std::vector<std::string> tables = buildList();
  ASSERT_FALSE(tables.empty());
  const Result unknown = run({"--headless", "--table", "Table_Nope"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_TRUE(unknown.has("no table \"Table_Nope\"")) << unknown.output;
  for (const auto& t : tables) EXPECT_TRUE(unknown.has(t)) << t << " is not listed: " << unknown.output;

  const Result help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  const std::size_t tablesAt = help.output.find("Tables");
  const std::size_t keysAt = help.output.find("Keys:");
  ASSERT_NE(tablesAt, std::string::npos) << help.output;
  ASSERT_NE(keysAt, std::string::npos) << help.output;
  EXPECT_GT(tablesAt, help.output.find("--prefs")) << "the tables and keys come after the options";
  EXPECT_GT(keysAt, tablesAt);
  for (const auto& t : tables) EXPECT_NE(help.output.find(t, tablesAt), std::string::npos) << t;
  for (const char* key : {"left / right shift", "return", "escape", "Controller:"})
    EXPECT_NE(help.output.find(key, keysAt), std::string::npos) << key;
}

TEST_F(Program, ValidateChecksTheBuildListAsABuildList) {
  // No file: the build list and every scene on it.
  const Result all = run({"validate"});
  EXPECT_EQ(all.status, 0) << all.output;
  EXPECT_TRUE(all.has("build.json: ok")) << all.output;
  for (const auto& t : buildList()) EXPECT_TRUE(all.has(t + ".json: ok")) << t << ": " << all.output;

  // Every file of the scenes folder, the build list among them.
  std::vector<std::string> files = {"validate"};
  for (const auto& e : fs::directory_iterator(fs::path(PL_SOURCE_DIR) / "assets" / "scenes"))
    if (e.path().extension() == ".json") files.push_back("assets/scenes/" + e.path().filename().string());
  const Result each = run(files);
  EXPECT_EQ(each.status, 0) << each.output;
  EXPECT_FALSE(each.has("unknown scene section")) << "the build list was read as a scene: " << each.output;

  // A build list naming a missing scene, and one that is not a list.
  fs::create_directories(dir_ / "scenes");
  std::ofstream(dir_ / "scenes" / "One.json") << R"({"objects": []})";
  std::ofstream(dir_ / "scenes" / "build.json") << R"({"scenes": ["One", "Missing", "One"]})";
  const Result broken = run({"validate", (dir_ / "scenes" / "build.json").string()});
  EXPECT_EQ(broken.status, 1);
  EXPECT_TRUE(broken.has("/scenes/1: no scene \"Missing\"")) << broken.output;
  EXPECT_TRUE(broken.has("/scenes/2: \"One\" is listed twice")) << broken.output;
  std::ofstream(dir_ / "scenes" / "build.json") << R"({"scenes": "One"})";
  const Result notAList = run({"validate", (dir_ / "scenes" / "build.json").string()});
  EXPECT_EQ(notAList.status, 1);
  EXPECT_TRUE(notAList.has("expected {\"scenes\"")) << notAList.output;
}

TEST_F(Program, DefaultStartIsTheFirstSceneOfTheBuildListAndDrawsSomething) {
  const std::vector<std::string> tables = buildList();
  ASSERT_FALSE(tables.empty());
  // A headless run plays: with no table named it starts on the first table of the list.
  const Result headless = run({"--headless", "--seconds", "0.2"});
  EXPECT_EQ(headless.status, 0) << headless.output;
  ASSERT_FALSE(firstTable().empty());
  EXPECT_TRUE(headless.has("scene: " + firstTable() + "\n")) << headless.output;

  // The default-start picture is not blank: the scene has a camera and draws.
  const std::string png = (dir_ / "start.png").string();
  const Result shot = run({"--screenshot", png, "--at", "0.5", "--windowed", "320x180"}, kNoDisplay);
  ASSERT_EQ(shot.status, 0) << shot.output;
  std::smatch calls;
  ASSERT_TRUE(std::regex_search(shot.output, calls, std::regex("(\\d+) draw calls"))) << shot.output;
  EXPECT_GT(std::stoi(calls[1]), 0) << shot.output;
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr) << png;
  double sum = 0, sumSq = 0;
  for (int i = 0; i < w * h; ++i) {
    const double l = 0.2126 * pixels[i * 3] + 0.7152 * pixels[i * 3 + 1] + 0.0722 * pixels[i * 3 + 2];
    sum += l;
    sumSq += l * l;
  }
  stbi_image_free(pixels);
  const double mean = sum / (w * h), spread = std::sqrt(std::max(0.0, sumSq / (w * h) - mean * mean));
  EXPECT_GT(spread, 8.0) << "the start picture is one flat colour (mean " << mean << ")";
}

TEST_F(Program, WithoutADisplayTheWindowRunStopsAndNamesTheOtherModes) {
  for (const std::string& env : {kNoDisplay, kNoDisplay + " DISPLAY=:179"}) {
    SCOPED_TRACE(env);
    const Result r = run({"--seconds", "30"}, env);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(r.has("no display")) << r.output;
    EXPECT_TRUE(r.has("--headless")) << r.output;
    EXPECT_TRUE(r.has("--screenshot")) << r.output;
    EXPECT_FALSE(r.has("window: closed")) << "it ran on an invisible window: " << r.output;
  }
}

TEST_F(Program, AWindowPlaysTheDemoAndClosesAfterSeconds) {
  const Result r = run({"--autoplay", "--seconds", "1.5", "--windowed", "320x180"}, kOffscreen + " " + home());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("window: closed after --seconds")) << r.output;
  EXPECT_TRUE(r.has("autoplay: games")) << "the player did not play: " << r.output;
  EXPECT_TRUE(r.has("prefs: " + (dir_ / "data" / "pinlight" / "prefs.json").string()))
      << "a window run keeps the player's preferences in the user's data folder: " << r.output;
  EXPECT_FALSE(r.has("ALSA lib")) << r.output;
  EXPECT_FALSE(r.has("AL lib")) << r.output;
}

TEST_F(Program, APortraitWindowFitsTheDisplay) {
  const Result r = run({"--portrait", "--seconds", "0.3"}, kOffscreen + " " + home());
  ASSERT_EQ(r.status, 0) << r.output;
  std::smatch fit;
  ASSERT_TRUE(std::regex_search(r.output, fit, std::regex("usable (\\d+)x(\\d+); opened at (\\d+)x(\\d+)")))
      << "the 540x960 window was not shrunk to SDL's 1024x768 offscreen display: " << r.output;
  EXPECT_LE(std::stoi(fit[4]), std::stoi(fit[2]));
  EXPECT_NEAR(std::stod(fit[3]) / std::stod(fit[4]), 540.0 / 960.0, 0.01) << "the aspect changed";
}

// A best score stored by one run is what the next run reads, and runs that
// are not a player's window never touch the user's file.
TEST_F(Program, BestScoreSurvivesARestart) {
  const std::string prefs = (dir_ / "saved" / "prefs.json").string();
  const Result first =
      run({"--headless", "--table", "Table_Comet", "--autoplay", "--seconds", "150", "--seed", "7", "--prefs", prefs},
          "env " + home());
  ASSERT_EQ(first.status, 0) << first.output;
  std::smatch finished;
  ASSERT_TRUE(std::regex_search(first.output, finished, std::regex("\\((\\d+) finished\\)"))) << first.output;
  ASSERT_GE(std::stoi(finished[1]), 1) << "no game ended in the first run: " << first.output;
  std::smatch best;
  ASSERT_TRUE(std::regex_search(first.output, best, std::regex("best score on record: (\\d+)"))) << first.output;
  ASSERT_TRUE(fs::exists(prefs)) << "the first run wrote no preferences file (its folder is made on the first write)";
  pl::prefs::Store stored(prefs);
  EXPECT_TRUE(stored.setAsidePath().empty()) << "the file is not a valid preferences file";
  EXPECT_TRUE(stored.hasKey("Table_Comet_BestScore"));
  EXPECT_EQ(std::to_string(stored.getInt("Table_Comet_BestScore")), best[1].str());

  const Result second = run({"--headless", "--table", "Table_Comet", "--seconds", "0.1", "--prefs", prefs}, "env " + home());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(second.has("best score on record: " + best[1].str() + "\n")) << second.output;

  // Without --prefs a headless run and a screenshot keep nothing on disk.
  const Result loose = run({"--headless", "--table", "Table_Comet", "--autoplay", "--seconds", "150"}, "env " + home());
  ASSERT_EQ(loose.status, 0) << loose.output;
  EXPECT_TRUE(loose.has("best score on record: ")) << loose.output;
  const Result shot =
      run({"--screenshot", (dir_ / "s.png").string(), "--at", "0.1", "--windowed", "160x90"}, kNoDisplay + " " + home());
  ASSERT_EQ(shot.status, 0) << shot.output;
  EXPECT_FALSE(fs::exists(dir_ / "data" / "pinlight")) << "a headless run wrote into the user's data folder";
  EXPECT_FALSE(fs::exists(dir_ / ".local")) << "a headless run wrote into the user's home";
}

TEST_F(Program, AnUnwritablePreferencesFolderGivesOneLineAndTheGamePlaysOn) {
  std::ofstream(dir_ / "afile") << "not a folder";
  const std::string prefs = (dir_ / "afile" / "prefs.json").string();
  const Result r =
      run({"--headless", "--table", "Table_Comet", "--autoplay", "--seconds", "150", "--seed", "7", "--prefs", prefs});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.count("prefs: could not save"), 1) << r.output;
  EXPECT_TRUE(r.has("autoplay: games")) << r.output;
  EXPECT_TRUE(r.has("best score on record: ")) << "the values stay in memory: " << r.output;
}

}  // namespace

namespace {

// The front end headless: a scripted answer accepts the consent, a scripted key
// press plays the menu's selected table, and the consent is kept in --prefs.
TEST_F(Program, ScriptedAnswersAndReplayedKeysDriveTheFrontEnd) {
  const std::string prefs = (dir_ / "prefs.json").string();
  const Result consent = run({"--headless", "--table", "Consent", "--answer", "1", "--seconds", "0.5", "--prefs", prefs});
  EXPECT_EQ(consent.status, 0) << consent.output;
  EXPECT_TRUE(consent.has("scripted answer 1")) << consent.output;
  EXPECT_TRUE(consent.has("scene: LCD_Corvik\n")) << consent.output;
  // The second start passes the consent by itself; the splash leads to the menu, where return plays.
  const std::string keys = (dir_ / "keys.txt").string();
  std::ofstream(keys) << "330 key down return\n332 key up return\n";
  const Result play = run({"--headless", "--table", "Consent", "--input-script", keys, "--seconds", "7", "--prefs", prefs});
  EXPECT_EQ(play.status, 0) << play.output;
  EXPECT_TRUE(play.has("scene: Table_Comet\n")) << play.output;

  std::ofstream(keys) << "10 key down return\nnot a line\n";
  const Result broken = run({"--headless", "--input-script", keys});
  EXPECT_NE(broken.status, 0);
  EXPECT_TRUE(broken.has("keys.txt")) << broken.output;
}

// ---- replays and resume ----

// The line a replay check prints for a recording it reproduced, from "score" on.
std::string reproducedState(const Result& r) {
  std::smatch m;
  return std::regex_search(r.output, m, std::regex("reproduced exactly, (score [^\n]*)")) ? m[1].str() : "";
}

TEST_F(Program, ARecordedRunReplaysExactlyAndAnotherBuildIsRefused) {
  const std::string file = (dir_ / "game.plreplay").string();
  const Result rec = run({"--headless", "--table", "Table_Comet", "--autoplay", "--seconds", "150", "--seed", "5",
                          "--record", file});
  ASSERT_EQ(rec.status, 0) << rec.output;
  ASSERT_TRUE(fs::exists(file)) << rec.output;
  const Result check = run({"--headless", "--replay", file});
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_TRUE(check.has("Table_Comet, 9000 frames (150.0 s): reproduced exactly, score")) << check.output;

  // The build version is the first text after the header: another build's is refused.
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 13u);
  bytes[13] = bytes[13] == '0' ? '1' : '0';
  const std::string other = (dir_ / "other.plreplay").string();
  std::ofstream(other, std::ios::binary) << bytes;
  for (const auto& args : {std::vector<std::string>{"--headless", "--replay", other},
                           std::vector<std::string>{"--headless", "--resume", other}}) {
    const Result refused = run(args);
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_TRUE(refused.has("was recorded by pinlight build")) << refused.output;
    EXPECT_TRUE(refused.has("plays back only on the build that recorded it")) << refused.output;
  }
  const Result missing = run({"--headless", "--replay", (dir_ / "none.plreplay").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.has("none.plreplay")) << missing.output;
  const Result both = run({"--headless", "--replay", file, "--table", "Table_Comet"});
  EXPECT_EQ(both.status, 2) << both.output;
  EXPECT_TRUE(both.has("plays the table the recording names")) << both.output;
}

// A game killed mid-ball (SIGKILL, nothing flushed on the way out) leaves its
// recording up to the last second; the next run plays it again and goes on
// with the same score, ball and counts.
TEST_F(Program, AKilledGameResumesWithTheSameScoreBallAndCounts) {
  const std::string file = (dir_ / "killed.plreplay").string();
  // The kill comes after a wall-clock time, so on a loaded machine it may fall
  // between two games (the last ball drained, no coin yet): then it is tried
  // again a little later, until it falls in a game.
  std::string left;
  Result check;
  for (const char* after : {"3", "2.3", "3.7", "1.6", "4.4"}) {
    const std::string command = "cd " + quote(PL_SOURCE_DIR) + " && timeout -s KILL " + after + " " +
                                quote(program()) +
                                " --headless --table Table_Comet --autoplay --seconds 100000 --seed 9 --record " +
                                quote(file) + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 137) << "the run was not killed: " << raw;
    ASSERT_TRUE(fs::exists(file)) << "the killed run left no recording";
    EXPECT_FALSE(fs::exists(file + ".tmp")) << "a half-written file was left";
    check = run({"--headless", "--replay", file});
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_TRUE(check.has("cut off (the run was stopped)")) << check.output;
    left = reproducedState(check);
    ASSERT_FALSE(left.empty()) << check.output;
    if (left.find("no game running") == std::string::npos) break;
  }
  ASSERT_TRUE(left.find("no game running") == std::string::npos) << "every kill fell between games: " << left;

  const Result resumed = run({"--headless", "--resume", file, "--seconds", "0.02"});
  ASSERT_EQ(resumed.status, 0) << resumed.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(resumed.output, m, std::regex("resumed: Table_Comet at [0-9.]+ s \\(played again in "
                                                              "[0-9.]+ s\\): ([^\n]*)")))
      << resumed.output;
  EXPECT_EQ(m[1].str(), left) << "the resumed game is not the left one";
}

// A window keeps the game it was closed in beside the preferences, the next
// start on the table offers it, CONTINUE goes on with it, and --replay shows it.
TEST_F(Program, AWindowKeepsALeftGameAndTheNextStartContinuesIt) {
  const std::string prefs = (dir_ / "p" / "prefs.json").string();
  const fs::path kept = dir_ / "p" / "prefs-replays";
  const Result first =
      run({"--table", "Table_Comet", "--autoplay", "--seconds", "8", "--windowed", "320x180", "--prefs", prefs},
          kOffscreen + " " + home());
  ASSERT_EQ(first.status, 0) << first.output;
  const std::string left = (kept / "resume-Table_Comet.plreplay").string();
  ASSERT_TRUE(fs::exists(left)) << "no game kept to resume: " << first.output;
  const Result check = run({"--headless", "--replay", left});
  ASSERT_EQ(check.status, 0) << "a window's game with its uneven frame times: " << check.output;
  const std::string state = reproducedState(check);

  const Result second = run({"--table", "Table_Comet", "--seconds", "3", "--answer", "1", "--windowed", "320x180",
                             "--prefs", prefs},
                            kOffscreen + " " + home());
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(second.has("alert \"CONTINUE YOUR GAME?\": scripted answer 1")) << second.output;
  EXPECT_TRUE(second.has("resume: Table_Comet at ")) << second.output;
  EXPECT_TRUE(second.has(state)) << "continued from another state than " << state << ": " << second.output;
  const Result again = run({"--headless", "--replay", left});
  EXPECT_EQ(again.status, 0) << "the continued game's recording: " << again.output;

  const Result watch = run({"--replay", left, "--seconds", "1"}, kOffscreen + " " + home());
  EXPECT_EQ(watch.status, 0) << watch.output;
  EXPECT_TRUE(watch.has("replay: closed at frame")) << watch.output;

  // NEW GAME keeps the left game with the finished ones.
  const Result third = run({"--table", "Table_Comet", "--seconds", "3", "--answer", "0", "--windowed", "320x180",
                            "--prefs", prefs},
                           kOffscreen + " " + home());
  ASSERT_EQ(third.status, 0) << third.output;
  EXPECT_FALSE(fs::exists(left));
  int games = 0;
  for (const auto& e : fs::directory_iterator(kept)) games += e.path().extension() == ".plreplay";
  EXPECT_EQ(games, 1);
}

TEST_F(Program, TheTableReportPlaysItsBallsInWorkersAndWritesOnePage) {
  const std::string page = (dir_ / "comet.html").string();
  const Result r = run({"report", "--table", "Table_Comet", "--balls", "12", "--jobs", "3", "--seed", "4", "--out", page});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.has("report: 12 balls on Table_Comet in ")) << r.output;
  std::ifstream in(page);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Table_Comet: 12 balls"), std::string::npos);
  EXPECT_NE(text.find("seeds 4 to 15; 3 processes"), std::string::npos);
  int balls = 0;
  std::smatch m;
  for (auto it = text.cbegin(); std::regex_search(it, text.cend(), m, std::regex("<tr><td>[a-z ]+</td><td>(\\d+)</td><td>[0-9.]+ %"));
       it = m[0].second)
    balls += std::stoi(m[1]);
  EXPECT_EQ(balls, 12) << "every ball ends in one row of the drain table";

  const Result noTable = run({"report", "--balls", "3"});
  EXPECT_EQ(noTable.status, 2) << noTable.output;
  EXPECT_TRUE(noTable.has("report needs --table NAME")) << noTable.output;
  const Result badBalls = run({"report", "--table", "Table_Comet", "--balls", "0"});
  EXPECT_EQ(badBalls.status, 2) << badBalls.output;
}

}  // namespace
