// X server errors end the game with our own message instead of Xlib's
// default handler: a window destroyed from outside stops the main loop with
// a reason, a lost connection ends the process with status 4. Needs an X
// display: ctest runs these under xvfb-run (RenderXErrors); without one they
// are skipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/window.h"
#include "support/scene_fixture.h"

// Last: Xlib's macros (None, Status, ...) would clash with the headers above.
#include <SDL.h>
#include <SDL_syswm.h>

namespace pl::render {
namespace {

bool haveX() { return std::getenv("DISPLAY") != nullptr; }

std::unique_ptr<Window> openX11Window() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  WindowOptions o;
  o.width = 320;
  o.height = 240;
  std::string error;
  auto w = Window::open(o, &error);
  EXPECT_NE(w, nullptr) << error;
  return w;
}

// The X window behind the game's window, once the server has made it.
::Window x11Id(const Window& w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(w.nativeWindow()), &info) || info.subsystem != SDL_SYSWM_X11)
    return 0;
  XSync(info.info.x11.display, False);
  return info.info.x11.window;
}

// Runs the window's loop (as the game does) until it stops or 2 s pass.
bool runsOn(Window& w) {
  for (int i = 0; i < 200; ++i) {
    if (!w.pollEvents()) return false;
    w.swapBuffers();
    SDL_Delay(10);
  }
  return true;
}

TEST(XErrors, AWindowDestroyedFromOutsideStopsTheLoopWithAReason) {
  if (!haveX()) GTEST_SKIP() << "no X display";
  auto w = openX11Window();
  ASSERT_NE(w, nullptr);
  const ::Window id = x11Id(*w);
  ASSERT_NE(id, 0u);
  pl::test::LogCapture log;
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XDestroyWindow(other, id);
  XSync(other, False);
  XCloseDisplay(other);
  EXPECT_FALSE(runsOn(*w));
  EXPECT_NE(w->failure().find("the X server reported an error: Bad"), std::string::npos) << w->failure();
  EXPECT_TRUE(log.contains("window: the X server reported an error"));
  w.reset();  // closing what is left reports more errors, quietly
}

TEST(XErrorsDeathTest, ALostConnectionEndsTheProcessWithOurMessage) {
  if (!haveX()) GTEST_SKIP() << "no X display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto w = openX11Window();
        Display* other = XOpenDisplay(nullptr);
        XKillClient(other, x11Id(*w));
        XSync(other, False);
        runsOn(*w);
        std::exit(0);
      },
      testing::ExitedWithCode(4), "connection to the X server was lost");
}

}  // namespace
}  // namespace pl::render
