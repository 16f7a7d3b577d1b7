// A window never starts larger than the display's usable area: it shrinks
// to fit, keeping its aspect.

#include <gtest/gtest.h>

#include "platform/render/window.h"

namespace pl::render {
namespace {

// Checks fitWithin against a table of wanted size, room and exact result, and checks that neither
// side exceeds a room that is known.
TEST(WindowFit, ShrinksToTheUsableAreaKeepingTheAspect) {
  struct Case {
    const char* what;
    WindowSize wanted, room, fitted;
  };
  // Fractions are cut, not rounded: 540 * 741 / 960 is 416.8 and gives 416. In the last row 64 *
  // 100 / 16384 is about 0.4, so 1 is the floor.
  const Case cases[] = {
      {"portrait on a 720-pixel-high screen", {540, 960}, {1280, 720}, {405, 720}},
      {"portrait under a top panel", {540, 960}, {1366, 741}, {416, 741}},
      {"landscape on a small laptop", {1280, 720}, {1024, 600}, {1024, 576}},
      {"wide and tall: the tighter side decides", {2000, 2000}, {1600, 900}, {900, 900}},
      {"fits already", {1280, 720}, {1920, 1080}, {1280, 720}},
      {"exactly the room", {1280, 720}, {1280, 720}, {1280, 720}},
      {"room unknown", {1280, 720}, {0, 0}, {1280, 720}},
      {"a tiny room keeps at least a pixel", {16384, 64}, {100, 100}, {100, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowSize got = fitWithin(c.wanted, c.room);
    EXPECT_EQ(got.width, c.fitted.width);
    EXPECT_EQ(got.height, c.fitted.height);
    // A 0x0 room leaves the wanted size unchanged, so these bounds would fail there.
    if (c.room.width > 0) {
      EXPECT_LE(got.width, c.room.width);
      EXPECT_LE(got.height, c.room.height);
    }
  }
}

}  // namespace
}  // namespace pl::render
