// The frame loop of the input service allocates nothing once running.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/input/input.h"
#include "support/alloc_counter.h"

namespace pl::input {
namespace {

TEST(InputSteadyState, FramesAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "allocation counting needs the plain allocator";
#endif
  using T = InputEvent::Type;
  Input in;
  in.setInputMap(InputMap::fromEntries({InputEntry{"Flipper_Left", {Key::LeftShift}, {}, {PadButton::LeftShoulder}, {},
                                                   {AxisBinding{PadAxis::LeftTrigger, false}}}}));
  // The index varies each kind of event: the screen flips between 720 and 1280 wide at height
  // 1000, so the orientation changes every frame, and the trigger sweeps 0.0 to 0.9 across the 0.4
  // tested below. Touch kind (i % 3) and id (i % 4) drift apart, so frame 5 lifts id 1 before it
  // has ever gone down.
  auto frame = [&in](int i) {
    in.beginFrame();
    in.apply(InputEvent::screenSize(i % 2 ? 720 : 1280, 1000));
    in.apply(i % 2 ? InputEvent::keyDown(Key::LeftShift) : InputEvent::keyUp(Key::LeftShift));
    in.apply(InputEvent::padAxis(0, PadAxis::LeftTrigger, static_cast<float>(i % 10) / 10.0f));
    in.apply(InputEvent::touch(i % 3 == 0 ? T::TouchDown : i % 3 == 1 ? T::TouchMove : T::TouchUp, i % 4,
                               {static_cast<float>(i), 1}));
    in.apply(InputEvent::mouseButton(MouseButton::Left, i % 2 == 0, {1, 2}));
    // `volatile` keeps the queries from being optimised away. The chain stops at the first true
    // one, so odd frames, with shift held, end at `keyHeld`.
    volatile bool sink = in.keyHeld("left shift") || in.button("Flipper_Left") || in.buttonDown("Flipper_Left") ||
                         in.axisRaw("Flipper_Left") > 0.4f || in.orientationChanged() || in.touchCount() > 3;
    (void)sink;
  };
  frame(0);
  in.button("Missing");  // the one-time warning may allocate
  // Read only after one full frame and one missing-name query, so first-use allocations are not
  // counted.
  const std::uint64_t before = test::allocationCount();
  for (int i = 1; i < 500; ++i) {
    frame(i);
    (void)in.button("Missing");
  }
  EXPECT_EQ(test::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace pl::input
