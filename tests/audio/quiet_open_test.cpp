// Opening the sound device prints nothing of the sound libraries' own: with
// no sound card OpenAL Soft and the ALSA library it loads would print a dozen
// lines; the game prints its one line instead (run_window.cpp).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/audio/openal/openal_backend.h"

namespace pl::audio {
namespace {

// Everything written to the process's stderr while `fn` runs.
template <class F>
std::string stderrOf(F fn) {
  std::fflush(stderr);
  char path[] = "/tmp/pinlight_stderr_XXXXXX";
  const int file = ::mkstemp(path);
  const int saved = ::dup(2);
  ::dup2(file, 2);
  fn();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path);
  return text.str();
}

TEST(QuietOpen, TheSoundLibrariesSayNothingWhileADeviceIsSought) {
  // The ALSA path, the one that prints when there is no card. Both are read
  // at OpenAL's first call, so this test has its own executable.
  ::unsetenv("ALSOFT_LOGLEVEL");
  ::setenv("ALSOFT_DRIVERS", "alsa", 1);
  std::string error;
  std::unique_ptr<OpenAlBackend> device;
  const std::string printed = stderrOf([&] { device = OpenAlBackend::openDevice(error); });
  EXPECT_EQ(printed, "") << "the sound libraries printed while the device was sought";
  if (!device) {
    EXPECT_NE(error.find("no sound device"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace pl::audio
