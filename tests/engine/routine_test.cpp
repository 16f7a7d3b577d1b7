/*
 * Checks on which frame a routine resumes and what ends it. Waiter's coroutines append
 * time().frameCount at each wake; a test starts them on a component, steps the scene with
 * frames(n), then compares the recorded numbers or the count of routines the scene still holds. A
 * routine runs at once up to its first wait when started, and later parts run as frames pass.
 */
#include <gtest/gtest.h>

#include "support/scene_fixture.h"

using namespace pl;
using namespace pl::engine;

namespace {

class Routines : public pl::test::SceneFixture {};

struct Waiter : Component {
  std::vector<std::uint64_t> wokeAt;  // frame numbers
  Routine seconds(float s, int times) {
    for (int i = 0; i < times; ++i) {
      co_await waitSeconds(s);
      wokeAt.push_back(time().frameCount);
    }
  }
  Routine realSeconds(float s) {
    co_await waitRealSeconds(s);
    wokeAt.push_back(time().frameCount);
  }
  Routine forever() {
    for (;;) {
      co_await nextFrame();
      wokeAt.push_back(time().frameCount);
    }
  }
  Routine stopsItself() {
    co_await nextFrame();
    wokeAt.push_back(time().frameCount);
    // Called from inside a routine that it also stops: the body still runs on to the next
    // co_await, and is not resumed from there.
    stopAllRoutines();
    co_await nextFrame();
    wokeAt.push_back(999);  // never reached
  }
};

TEST_F(Routines, ScaledSecondsWakeOnTheFirstFrameAtOrPastTheTime) {
  auto& w = emptyScene().createObject("W").addComponent<Waiter>();
  // 1/60 s frames: 0.5 s is reached on frame 30 (time 0.5000001).
  w.startRoutine(w.seconds(0.5f, 2));
  // The second wait begins on frame 30 and ends on frame 60. Ten spare frames would expose an
  // extra wake, and the final count of 0 shows that finished routines are dropped.
  frames(70);
  ASSERT_EQ(w.wokeAt.size(), 2u);
  EXPECT_EQ(w.wokeAt[0], 30u);
  EXPECT_EQ(w.wokeAt[1], 60u);
  EXPECT_EQ(scene().routines().size(), 0u);
}

TEST_F(Routines, RealSecondsRunWhileTimeIsStopped) {
  auto& w = emptyScene().createObject("W").addComponent<Waiter>();
  // Scaled time stands still, so the first routine never wakes. The real-time one needs 0.1 s,
  // which is 6 frames of 1/60 s.
  scene().time().timeScale = 0;
  w.startRoutine(w.seconds(0.1f, 1));
  w.startRoutine(w.realSeconds(0.1f));
  frames(20);
  EXPECT_EQ(w.wokeAt, (std::vector<std::uint64_t>{6}));  // only the real-time one
}

TEST_F(Routines, StopByHandleComponentSelfAndDestroy) {
  Scene& s = emptyScene();
  auto& a = s.createObject("A").addComponent<Waiter>();
  RoutineHandle h = a.startRoutine(a.forever());
  ASSERT_TRUE(h);
  frames(2);
  a.stopRoutine(h);
  frames(2);
  // The two wakes come from the frames before the stop; the two frames after it add none.
  EXPECT_EQ(a.wokeAt.size(), 2u);

  auto& b = s.createObject("B").addComponent<Waiter>();
  b.startRoutine(b.stopsItself());
  b.startRoutine(b.forever());
  frames(3);
  EXPECT_EQ(b.wokeAt.size(), 1u);  // the first stopped both before the second woke

  auto& c = s.createObject("C").addComponent<Waiter>();
  c.startRoutine(c.forever());
  frames(1);
  s.destroy(c.object());
  frames(2);
  // The count covers the whole scene, so the routines of a and b must be gone as well as those of
  // the destroyed c.
  EXPECT_EQ(s.routines().size(), 0u);
  // Inactive objects start no routine.
  Object& off = s.createObject("Off");
  off.setActive(false);
  auto& d = off.addComponent<Waiter>();
  EXPECT_FALSE(d.startRoutine(d.forever()));
}

TEST_F(Routines, RoutinesStartedInsideRoutinesRunToTheirFirstWait) {
  struct Nest : Component {
    int inner = 0;
    Routine child() {
      ++inner;
      co_await nextFrame();
      ++inner;
    }
    Routine parent() {
      co_await nextFrame();
      startRoutine(child());
      startRoutine(child());
    }
  };
  auto& n = emptyScene().createObject("N").addComponent<Nest>();
  n.startRoutine(n.parent());
  frames(1);
  // The parent resumes on frame 1 and each child adds one before its first wait. Were the children
  // resumed again within that frame, inner would already be 4.
  EXPECT_EQ(n.inner, 2);
  frames(1);
  EXPECT_EQ(n.inner, 4);
}

}  // namespace
