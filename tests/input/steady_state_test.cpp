// The frame loop of the input service allocates nothing once running.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/input/input.h"

namespace {
std::atomic<long> allocations{0};
}

// AddressSanitizer owns the allocator in sanitizer builds; counting runs in the normal build.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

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
  auto frame = [&in](int i) {
    in.beginFrame();
    in.apply(InputEvent::screenSize(i % 2 ? 720 : 1280, 1000));
    in.apply(i % 2 ? InputEvent::keyDown(Key::LeftShift) : InputEvent::keyUp(Key::LeftShift));
    in.apply(InputEvent::padAxis(0, PadAxis::LeftTrigger, static_cast<float>(i % 10) / 10.0f));
    in.apply(InputEvent::touch(i % 3 == 0 ? T::TouchDown : i % 3 == 1 ? T::TouchMove : T::TouchUp, i % 4,
                               {static_cast<float>(i), 1}));
    in.apply(InputEvent::mouseButton(MouseButton::Left, i % 2 == 0, {1, 2}));
    volatile bool sink = in.keyHeld("left shift") || in.button("Flipper_Left") || in.buttonDown("Flipper_Left") ||
                         in.axisRaw("Flipper_Left") > 0.4f || in.orientationChanged() || in.touchCount() > 3;
    (void)sink;
  };
  frame(0);
  in.button("Missing");  // the one-time warning may allocate
  const long before = allocations.load();
  for (int i = 1; i < 500; ++i) {
    frame(i);
    (void)in.button("Missing");
  }
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace pl::input
