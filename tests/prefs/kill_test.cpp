// A store killed with SIGKILL at random moments while it rewrites its file
// always leaves the old or the new file: one that reads back whole, with
// every key from the same write, and never an older write than before.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/prefs/store.h"

namespace pl::prefs {
namespace {

constexpr int kTries = 250;
constexpr int kKeys = 300;  // a file of some kilobytes, so that kills land inside writes

// One write: every key holds the generation, as an int and spelled out.
void fill(Store& store, int generation) {
  store.setInt("generation", generation);
  for (int k = 0; k < kKeys; ++k) store.setInt("key_" + std::to_string(k), generation);
  store.setString("mirror", "generation " + std::to_string(generation));
}

// Rewrites the file until it is killed; never returns.
[[noreturn]] void writeForever(const std::string& path) {
  Store store(path);
  int generation = store.getInt("generation");
  for (;;) {
    fill(store, ++generation);
    store.flush();
  }
}

TEST(PrefsKill, EveryKillLeavesTheOldOrTheNewFile) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pinlight_prefs_kill_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "prefs.json").string();
  {
    Store first(path);
    fill(first, 0);
    ASSERT_TRUE(first.flush());
  }
  std::mt19937 rng(20240611);
  int last = 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) writeForever(path);
    ::usleep(static_cast<useconds_t>(rng() % 6000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "try " << attempt << ": the file is gone";
    std::stringstream text;
    text << in.rdbuf();
    Values values;
    std::string error;
    ASSERT_TRUE(parse(text.str(), values, error)) << "try " << attempt << ": a broken file: " << error;
    const int generation = std::get<int>(values.at("generation"));
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(std::get<int>(values.at("key_" + std::to_string(k))), generation) << "try " << attempt << ": a mixed file";
    ASSERT_EQ(std::get<std::string>(values.at("mirror")), "generation " + std::to_string(generation));
    ASSERT_GE(generation, last) << "try " << attempt << ": an older write came back";
    last = generation;
  }
  RecordProperty("last_generation", last);
  EXPECT_GT(last, 0) << "no writer finished a single write in " << kTries << " tries";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pl::prefs
