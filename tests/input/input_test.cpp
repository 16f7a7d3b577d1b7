/*
 * Tests the state Input keeps from raw events: key and pad edges, touches, the mouse acting as a
 * touch, and the screen size. Most tests are tables of frames run through a single Input:
 * beginFrame closes the old frame, the row's events are applied, then the queries are compared
 * with the row. Since state carries over from row to row, a row's expectations depend on all rows
 * above it, and rows cannot be moved or removed on their own.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace pl::input {
namespace {

using T = InputEvent::Type;

// Counts warning lines while alive.
struct LogCapture {
  // Holds the text of each line sent to the sink, whatever its level, in order of arrival.
  std::vector<std::string> lines;
  LogCapture() {
    // The sink keeps a pointer to this object, so a capture must stay where it was built and must
    // not be copied or moved while in use.
    log::setSink([](log::Level, std::string_view line, void* self) {
      static_cast<LogCapture*>(self)->lines.emplace_back(line);
    }, this);
  }
  // Detaches the sink before the lines are destroyed. It sets no sink at all instead of bringing
  // back an earlier one.
  ~LogCapture() { log::setSink(nullptr, nullptr); }
};

TEST(Keys, NamesRoundTripAndAreCaseInsensitive) {
  for (int i = 1; i < kKeyCount; ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
  }
  for (int i = 0; i < kPadButtonCount; ++i) {
    PadButton b;
    // The bool tells whether the name was found and the button comes back through the reference,
    // so a miss cannot be mistaken for a button.
    ASSERT_TRUE(padButtonFromName(padButtonName(static_cast<PadButton>(i)), b));
    EXPECT_EQ(b, static_cast<PadButton>(i));
  }
  EXPECT_EQ(keyFromName("Left Shift"), Key::LeftShift);
  EXPECT_EQ(keyFromName("RETURN"), Key::Return);
  // The space is part of the name; only letter case is ignored. A name that is not found gives
  // Key::None.
  EXPECT_EQ(keyFromName("leftshift"), Key::None);
  EXPECT_EQ(keyFromName(""), Key::None);
}

TEST(InputKeys, EdgesAcrossFrames) {
  struct Frame {
    const char* what;
    std::vector<InputEvent> events;
    // The state of left shift after the row's events: held is the final state, down and up tell
    // whether an edge happened in this frame.
    bool held, down, up;
  };
  // The row with the empty name completes the one above it: the key is held from there, so
  // releasing and pressing it again gives both edges and leaves it held.
  const Frame frames[] = {
      {"press", {InputEvent::keyDown(Key::LeftShift)}, true, true, false},
      {"hold", {}, true, false, false},
      {"auto-repeat is no new press", {InputEvent::keyDown(Key::LeftShift)}, true, false, false},
      {"release", {InputEvent::keyUp(Key::LeftShift)}, false, false, true},
      {"idle", {}, false, false, false},
      {"release without press", {InputEvent::keyUp(Key::LeftShift)}, false, false, false},
      {"tap within one frame", {InputEvent::keyDown(Key::LeftShift), InputEvent::keyUp(Key::LeftShift)}, false, true, true},
      {"after the tap", {}, false, false, false},
      {"release and press again in one frame",
       {InputEvent::keyDown(Key::LeftShift)}, true, true, false},
      {"", {InputEvent::keyUp(Key::LeftShift), InputEvent::keyDown(Key::LeftShift)}, true, true, true},
      {"other keys do not matter", {InputEvent::keyDown(Key::RightShift)}, true, false, false},
  };
  Input in;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    in.beginFrame();
    for (const InputEvent& e : f.events) in.apply(e);
    EXPECT_EQ(in.keyHeld(Key::LeftShift), f.held);
    EXPECT_EQ(in.keyDown(Key::LeftShift), f.down);
    EXPECT_EQ(in.keyUp(Key::LeftShift), f.up);
    // The lookup by name must agree with the lookup by Key in every frame.
    EXPECT_EQ(in.keyHeld("left shift"), f.held);
    EXPECT_EQ(in.keyDown("left shift"), f.down);
    EXPECT_EQ(in.keyUp("left shift"), f.up);
  }
  EXPECT_TRUE(in.keyHeld("right shift"));
  EXPECT_TRUE(in.anyKeyHeld());
}

TEST(InputKeys, UnknownNamesReadFalseAndAreLoggedOnce) {
  LogCapture log;
  Input in;
  in.beginFrame();
  // A held key shows at the end that a valid name still works after the failed lookups.
  in.apply(InputEvent::keyDown(Key::E));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(in.keyHeld("lefft shift"));
    EXPECT_FALSE(in.keyDown("lefft shift"));
  }
  EXPECT_FALSE(in.keyHeld("no such key"));
  // Six queries for one misspelled name and one for another make two lines, in the order first
  // asked.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("lefft shift"), std::string::npos);
  EXPECT_TRUE(in.keyHeld("e"));
}

TEST(InputKeys, FocusLossReleasesKeysButtonsAndTouches) {
  Input in;
  in.beginFrame();
  in.apply(InputEvent::keyDown(Key::Return));
  in.apply(InputEvent::padButton(0, PadButton::A, true));
  in.apply(InputEvent::touch(T::TouchDown, 7, {10, 10}));
  in.beginFrame();
  in.apply(InputEvent::focusLost());
  EXPECT_FALSE(in.keyHeld(Key::Return));
  EXPECT_TRUE(in.keyUp(Key::Return));
  EXPECT_FALSE(in.padButtonHeld(PadButton::A));
  // A cancelled touch stays in the list for the rest of its frame so that readers can see it end,
  // and is gone after the next beginFrame.
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Cancelled);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputPads, ButtonsAndAxesPerSlotAndMerged) {
  Input in;
  in.beginFrame();
  in.apply(InputEvent::padButton(1, PadButton::Start, true));
  in.apply(InputEvent::padAxis(0, PadAxis::LeftX, 0.3f));
  in.apply(InputEvent::padAxis(1, PadAxis::LeftX, -0.7f));
  // Out of range on purpose: the value is limited to 1.0, as checked below.
  in.apply(InputEvent::padAxis(2, PadAxis::LeftY, 5.0f));
  EXPECT_TRUE(in.padButtonHeld(PadButton::Start));
  EXPECT_TRUE(in.padButtonDown(PadButton::Start, 1));
  EXPECT_FALSE(in.padButtonHeld(PadButton::Start, 0));
  // Without a slot, the value farthest from zero among the pads wins, with its sign: -0.7 over
  // 0.3.
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::LeftX), -0.7f);
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::LeftX, 0), 0.3f);
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::LeftY), 1.0f);
  in.beginFrame();
  EXPECT_FALSE(in.padButtonDown(PadButton::Start));
  // Removing pad 1 drops both its buttons and its axes, so the merged LeftX falls back to the 0.3
  // of pad 0.
  in.apply(InputEvent::padRemoved(1));
  EXPECT_FALSE(in.padButtonHeld(PadButton::Start));
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::LeftX), 0.3f);
}

// ---- touches ----

struct TouchExpect {
  // The small id that Input gives out, not the finger number carried by the event.
  int fingerId;
  TouchPhase phase;
  Vec2 position;
};

// Compares the order of the touches as well as their contents. The count is checked first because
// a mismatch would make the indexing below run past the list.
void expectTouches(const Input& in, const std::vector<TouchExpect>& want) {
  ASSERT_EQ(in.touchCount(), static_cast<int>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(in.touch(static_cast<int>(i)).fingerId, want[i].fingerId);
    EXPECT_EQ(in.touch(static_cast<int>(i)).phase, want[i].phase);
    EXPECT_EQ(in.touch(static_cast<int>(i)).position, want[i].position);
  }
}

TEST(InputTouches, PhasesRunBeganMovedStationaryEndedInOrder) {
  using P = TouchPhase;
  struct Frame {
    const char* what;
    std::vector<InputEvent> events;
    std::vector<TouchExpect> touches;
  };
  auto ev = [](T t, std::int64_t f, float x, float y) { return InputEvent::touch(t, f, {x, y}); };
  // Fingers 100 and 200 get ids 0 and 1. When 100 has lifted, id 0 is free and 300 takes it, but
  // its touch goes to the end of the list, so the order is then 1, 0. Finger 400 goes down, moves
  // and lifts in one frame: it shows Began at its last position (52, 50) and Ended only in the
  // next frame. The cancel event carries no useful position, so that touch keeps (300, 40).
  const Frame frames[] = {
      {"finger 100 down", {ev(T::TouchDown, 100, 10, 20)}, {{0, P::Began, {10, 20}}}},
      {"no event: stationary", {}, {{0, P::Stationary, {10, 20}}}},
      {"move", {ev(T::TouchMove, 100, 15, 20)}, {{0, P::Moved, {15, 20}}}},
      {"second finger while first is still", {ev(T::TouchDown, 200, 300, 40)},
       {{0, P::Stationary, {15, 20}}, {1, P::Began, {300, 40}}}},
      {"motion without change is no move", {ev(T::TouchMove, 100, 15, 20)},
       {{0, P::Stationary, {15, 20}}, {1, P::Stationary, {300, 40}}}},
      {"first lifts", {ev(T::TouchUp, 100, 16, 21)}, {{0, P::Ended, {16, 21}}, {1, P::Stationary, {300, 40}}}},
      {"ended touch is gone, index moves up", {}, {{1, P::Stationary, {300, 40}}}},
      {"new finger takes the free id 0", {ev(T::TouchDown, 300, 5, 5)}, {{1, P::Stationary, {300, 40}}, {0, P::Began, {5, 5}}}},
      {"tap within one frame reports Began first", {ev(T::TouchDown, 400, 50, 50), ev(T::TouchMove, 400, 51, 50), ev(T::TouchUp, 400, 52, 50)},
       {{1, P::Stationary, {300, 40}}, {0, P::Stationary, {5, 5}}, {2, P::Began, {52, 50}}}},
      {"... and Ended the next frame", {}, {{1, P::Stationary, {300, 40}}, {0, P::Stationary, {5, 5}}, {2, P::Ended, {52, 50}}}},
      {"cancel", {InputEvent::touch(T::TouchCancel, 200, {})}, {{1, P::Cancelled, {300, 40}}, {0, P::Stationary, {5, 5}}}},
      {"events for unknown fingers are ignored", {ev(T::TouchUp, 999, 0, 0), ev(T::TouchMove, 200, 1, 1)},
       {{0, P::Stationary, {5, 5}}}},
  };
  Input in;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    in.beginFrame();
    for (const InputEvent& e : f.events) in.apply(e);
    expectTouches(in, f.touches);
  }
}

TEST(InputTouches, DeltaIsTheMovementOfThisFrame) {
  Input in;
  in.beginFrame();
  in.apply(InputEvent::touch(T::TouchDown, 1, {0, 0}));
  in.beginFrame();
  in.apply(InputEvent::touch(T::TouchMove, 1, {3, 0}));
  in.apply(InputEvent::touch(T::TouchMove, 1, {5, 2}));
  // Both moves add up, from (0, 0) to (5, 2); the last step alone would be (2, 2).
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(5, 2));
  in.beginFrame();
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(0, 0));
}

TEST(InputTouches, MouseIsOneTouchUnlessSwitchedOff) {
  using P = TouchPhase;
  Input in;
  in.beginFrame();
  in.apply(InputEvent::mouseMove({1, 1}));
  EXPECT_EQ(in.touchCount(), 0);  // hovering is no touch
  in.apply(InputEvent::mouseButton(MouseButton::Left, true, {40, 30}));
  // Only the left button makes a touch, so the list still has one entry after this press.
  in.apply(InputEvent::mouseButton(MouseButton::Right, true, {40, 30}));
  expectTouches(in, {{0, P::Began, {40, 30}}});
  EXPECT_TRUE(in.mouseDown(MouseButton::Left));
  in.beginFrame();
  in.apply(InputEvent::mouseMove({42, 30}));
  expectTouches(in, {{0, P::Moved, {42, 30}}});
  EXPECT_EQ(in.mousePosition(), Vec2(42, 30));
  in.beginFrame();
  in.apply(InputEvent::mouseButton(MouseButton::Left, false, {42, 31}));
  expectTouches(in, {{0, P::Ended, {42, 31}}});
  EXPECT_TRUE(in.mouseUp(MouseButton::Left));

  // A touch device exists: the mouse stays a mouse; a mouse touch in progress is cancelled.
  in.beginFrame();
  in.apply(InputEvent::mouseButton(MouseButton::Left, true, {1, 1}));
  in.beginFrame();
  // Takes effect at once, without an event, and the touch ends at its last position.
  in.setMouseAsTouch(false);
  expectTouches(in, {{0, P::Cancelled, {1, 1}}});
  in.beginFrame();
  // The button is still down from before the switch, so it is released first to make the next line
  // a real new press.
  in.apply(InputEvent::mouseButton(MouseButton::Left, false, {1, 1}));
  in.apply(InputEvent::mouseButton(MouseButton::Left, true, {1, 1}));
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.mouseHeld(MouseButton::Left));
}

TEST(InputTouches, AtMostTenFingers) {
  Input in;
  in.beginFrame();
  // Twelve fingers go down, but only the first kMaxTouches get a touch; the rest are dropped
  // without pushing out an earlier one.
  for (int i = 0; i < 12; ++i) in.apply(InputEvent::touch(T::TouchDown, i, {1, 1}));
  EXPECT_EQ(in.touchCount(), Input::kMaxTouches);
  in.beginFrame();
  // Finger 11 got no touch, so its release must be ignored and must not end another finger's
  // touch.
  in.apply(InputEvent::touch(T::TouchUp, 11, {1, 1}));
  in.apply(InputEvent::touch(T::TouchUp, 0, {1, 1}));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
}

// ---- screen ----

TEST(InputScreen, OrientationFollowsTheAspectAndReportsChangesForOneFrame) {
  struct Frame {
    const char* what;
    int w, h;  // 0: no event
    Orientation orientation;
    bool changed, sizeChanged;
  };
  // Going from Unknown to the first orientation changes the size but does not count as turning. At
  // 800 x 800 the width is not below the height, so the screen leaves Portrait and reports a
  // change.
  const Frame frames[] = {
      {"before any size", 0, 0, Orientation::Unknown, false, false},
      {"first size is no change", 1280, 720, Orientation::Landscape, false, true},
      {"same frame count later", 0, 0, Orientation::Landscape, false, false},
      {"wider, still landscape", 1920, 1080, Orientation::Landscape, false, true},
      {"turned", 1080, 1920, Orientation::Portrait, true, true},
      {"next frame", 0, 0, Orientation::Portrait, false, false},
      {"square counts as landscape", 800, 800, Orientation::Landscape, true, true},
  };
  Input in;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    in.beginFrame();
    if (f.w) in.apply(InputEvent::screenSize(f.w, f.h));
    EXPECT_EQ(in.orientation(), f.orientation);
    EXPECT_EQ(in.orientationChanged(), f.changed);
    EXPECT_EQ(in.screenSizeChanged(), f.sizeChanged);
    // Rows without an event hold zeros instead of the size still in force, so there is nothing to
    // compare.
    if (f.w) {
      EXPECT_EQ(in.screenWidth(), f.w);
      EXPECT_EQ(in.screenHeight(), f.h);
    }
  }
}

}  // namespace
}  // namespace pl::input
