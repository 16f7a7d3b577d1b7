/*
 * Checks the order in which the engine calls components, and what destroying, deactivating and
 * scaling time do to those calls. Scenes come from JSON or are built in code, frames are run by
 * count, and the results are read from the journal that Recorder components write to and from
 * their call counters. The journal outlives a single test, so the fixture clears it first, and
 * tests that index into it rely on that. Small components declared inside a test cover the rest,
 * such as routines.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/test_components.h"
#include "support/scene_fixture.h"

using namespace pl;
using namespace pl::engine;
using pl::test::journal;
using pl::test::Recorder;

namespace {

class Lifecycle : public pl::test::SceneFixture {
 protected:
  void SetUp() override { journal().clear(); }
  // Keeps the journal's order and matches any part of an entry, so "off:" picks one recorder's
  // events and ":enable" picks one event from all recorders.
  std::vector<std::string> events(std::string_view what) {
    std::vector<std::string> out;
    for (const auto& e : journal())
      if (e.find(what) != std::string::npos) out.push_back(e);
    return out;
  }
};

// Depth first, the active objects are A, A1 and B. Off starts inactive, so it records nothing
// until a test activates it.
constexpr const char* kTwoObjects = R"({
  "objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "a"}],
     "children": [{"name": "A1", "components": [{"type": "Recorder", "label": "a1"}]}]},
    {"name": "B", "components": [{"type": "Recorder", "label": "b"}]},
    {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]}
  ]})";

TEST_F(Lifecycle, LoadCreatesAllThenStartsAllBeforeTheFirstFrame) {
  load(kTwoObjects);
  // Creation (with enable) in scene order, depth first; inactive objects wait.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:create", "a:enable", "a1:create", "a1:enable", "b:create",
                                                 "b:enable"}));
  frames(1);
  // Entries 0 to 5 are the creates and enables from the load, so 6 to 8 must be the three starts
  // and 9 the first per-frame call.
  std::vector<std::string> first(journal().begin() + 6, journal().begin() + 9);
  EXPECT_EQ(first, (std::vector<std::string>{"a:start", "a1:start", "b:start"}));
  EXPECT_EQ(journal()[9], "a:frame");
  EXPECT_TRUE(events("off:").empty());
  // Activation later wakes the waiting component.
  object("Off").setActive(true);
  EXPECT_EQ(events("off:"), (std::vector<std::string>{"off:create", "off:enable"}));
  frames(1);
  EXPECT_EQ(events("off:start").size(), 1u);
}

TEST_F(Lifecycle, FrameOrderStepsFrameLateRoutinesEndOfFrame) {
  Scene& s = emptyScene();
  struct Probe : Component {
    std::vector<std::string>* log;
    void onStep(float) override { log->push_back("step"); }
    void onFrame(float) override { log->push_back("frame"); }
    void onLateFrame(float) override { log->push_back("late"); }
    // Each turn waits twice within one frame: it resumes after onFrame to log "routine", then
    // after onLateFrame to log "end". startRoutine runs only up to the first wait, so nothing is
    // logged before the first frame.
    Routine eachFrame() {
      for (;;) {
        co_await nextFrame();
        log->push_back("routine");
        co_await endOfFrame();
        log->push_back("end");
      }
    }
  };
  std::vector<std::string> log;
  auto& p = s.createObject("P").addComponent<Probe>();
  p.log = &log;
  p.startRoutine(p.eachFrame());
  s.time().fixedDeltaTime = 1.0f / 120.0f;  // two steps per 1/60 frame
  frames(2);
  const std::vector<std::string> oneFrame{"step", "step", "frame", "routine", "late", "end"};
  std::vector<std::string> expected = oneFrame;
  expected.insert(expected.end(), oneFrame.begin(), oneFrame.end());
  EXPECT_EQ(log, expected);
}

TEST_F(Lifecycle, DestroyIsImmediateForLookupsAndHandlesAndFreedAtFrameEnd) {
  load(kTwoObjects);
  frames(1);
  Object& a = object("A");
  Ref<Object> ra = a;
  Ref<Object> child = object("A/A1");
  Ref<Recorder> rec = a.getComponent<Recorder>();
  // Destroying A takes A1 with it, and both record disable and destroy inside this call. The Refs
  // turn empty at once, so code that holds one must test it before use.
  scene().destroy(a);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(child);
  EXPECT_FALSE(rec);
  EXPECT_EQ(scene().find("A"), nullptr);
  EXPECT_EQ(scene().find("A1"), nullptr);
  EXPECT_EQ(events("destroy"), (std::vector<std::string>{"a:destroy", "a1:destroy"}));
  EXPECT_EQ(events("disable").size(), 2u);
  std::size_t before = journal().size();
  frames(2);
  // b alone goes on.
  EXPECT_EQ(journal().size() - before, 4u);
  // B and the inactive Off are left, so objects that are not active count as well.
  EXPECT_EQ(scene().objectCount(), 2u);
}

TEST_F(Lifecycle, DestroyInsideAFrameStopsLaterCallbacksThatFrame) {
  Scene& s = emptyScene();
  struct Killer : Component {
    Ref<Object> victim;
    void onFrame(float) override {
      // K was created first, so its onFrame runs before V's and V's call in that frame is skipped.
      // The Ref turns empty with the destroy, which keeps a later frame from destroying V twice.
      if (victim) scene().destroy(*victim);
    }
  };
  auto& k = s.createObject("K").addComponent<Killer>();
  auto& r = s.createObject("V").addComponent<Recorder>();
  r.label = "v";
  k.victim = &r.object();
  frames(1);
  EXPECT_TRUE(events("v:frame").empty());
  EXPECT_EQ(events("v:destroy").size(), 1u);
}

TEST_F(Lifecycle, TemplateCopyCreatesInsideTheCallAndStartsBeforeItsFirstStep) {
  load(R"({
    "templates": {"Ball": {"name": "Ball", "components": [{"type": "Recorder", "label": "ball"}],
                            "children": [{"name": "Shine"}]}},
    "objects": [{"name": "Spawner", "components": [{"type": "Recorder", "label": "spawner", "Spawn": "Ball"}]}]
  })");
  frames(1);
  // Clearing drops the spawner's own events, so entries 0 and 1 come from the instantiate call and
  // entry 2 is the first thing the next frame records.
  journal().clear();
  auto* spawner = object("Spawner").getComponent<Recorder>();
  ASSERT_TRUE(spawner->Spawn);
  Object* ball = scene().instantiate(spawner->Spawn, Vec3{1, 2, 3}, Quat::identity());
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(journal(), (std::vector<std::string>{"ball:create", "ball:enable"}));
  EXPECT_EQ(ball->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_NE(ball->find("Shine"), nullptr);
  frames(1);
  auto* rec = ball->getComponent<Recorder>();
  EXPECT_EQ(journal()[2], "ball:start");
  EXPECT_GT(rec->stepCalls, 0);
}

TEST_F(Lifecycle, DeactivationStopsWorkAndRoutinesReactivationDoesNotResumeThem) {
  Scene& s = emptyScene();
  struct Ticker : Component {
    int ticks = 0;
    Routine tick() {
      for (;;) { ++ticks; co_await nextFrame(); }
    }
  };
  Object& parent = s.createObject("Parent");
  Object& o = s.createObject("T", &parent);
  auto& t = o.addComponent<Ticker>();
  auto& r = o.addComponent<Recorder>();
  r.label = "t";
  t.startRoutine(t.tick());
  EXPECT_EQ(t.ticks, 1);  // ran to its first wait inside startRoutine
  frames(2);
  EXPECT_EQ(t.ticks, 3);
  // Only the parent is switched off: the child keeps its own flag but is inactive in the
  // hierarchy, which hides it from find and stops its callbacks and routines.
  parent.setActive(false);
  EXPECT_FALSE(o.activeInHierarchy());
  EXPECT_TRUE(o.activeSelf());
  int frameCalls = r.frameCalls;
  frames(3);
  EXPECT_EQ(t.ticks, 3);
  EXPECT_EQ(r.frameCalls, frameCalls);
  EXPECT_EQ(s.find("T"), nullptr);
  EXPECT_NE(s.findIncludingInactive("Parent/T"), nullptr);
  // Per-frame calls resume but the routine is gone, so a component that needs it must start it
  // again. Enable is recorded a second time and start is not.
  parent.setActive(true);
  frames(2);
  EXPECT_EQ(t.ticks, 3);
  EXPECT_EQ(r.frameCalls, frameCalls + 2);
  EXPECT_EQ(events(":disable").size(), 1u);
  EXPECT_EQ(events(":enable").size(), 2u);
  EXPECT_EQ(events(":start").size(), 1u);
}

TEST_F(Lifecycle, MessagesReachEveryHandlerWithItsArgument) {
  load(R"({"objects": [{"name": "R", "components": [
      {"type": "Recorder", "label": "one"}, {"type": "Recorder", "label": "two"}]},
      {"name": "Other"}]})");
  Object& r = object("R");
  r.send("Ping");
  EXPECT_EQ(events("Ping"), (std::vector<std::string>{"one:Ping", "two:Ping"}));
  r.send("TakeInt", 7);
  r.send("TakeFloat", 3);  // an int widens to a float
  r.send("TakeString", "hello");
  r.send("TakeObject", &object("Other"));
  r.send("NoSuchMessage", 1);
  auto* rec = r.getComponent<Recorder>();
  EXPECT_EQ(rec->lastInt, 7);
  EXPECT_EQ(rec->lastFloat, 3.0f);
  EXPECT_EQ(rec->lastString, "hello");
  EXPECT_EQ(rec->lastObject, &object("Other"));
  // An inactive object does not get its messages, so the 9 is lost and lastInt stays 7.
  r.setActive(false);
  r.send("TakeInt", 9);
  EXPECT_EQ(rec->lastInt, 7);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeWithCatchUpLimit) {
  Scene& s = emptyScene();
  auto& r = s.createObject("R").addComponent<Recorder>();
  Time& t = s.time();
  // 1/60 s frames and 2 ms steps: 500 steps in 60 frames.
  frames(60);
  // A frame holds 8.33 steps and the fraction is carried to the next frame; dropping it would give
  // 60 * 8 = 480 steps.
  EXPECT_EQ(t.stepCount, 500u);
  EXPECT_EQ(r.stepCalls, 500);
  // A one-second stall is clamped to 1/30 s of steps.
  Engine e2(EngineConfig{PL_SOURCE_DIR "/assets", std::nullopt, 1});
  e2.setScene(std::make_unique<Scene>(e2, "S"));
  auto& r2 = e2.scene()->createObject("R").addComponent<Recorder>();
  e2.runFrame(1.0f);
  EXPECT_EQ(r2.stepCalls, 16);  // 0.0333 / 0.002, rounded down
  // Time scale 0 stops steps and scaled time; unscaled time goes on.
  t.timeScale = 0;
  double before = t.time;
  frames(10);
  EXPECT_EQ(r.stepCalls, 500);
  EXPECT_EQ(t.time, before);
  // 70 frames have run by now, about 1.17 s unscaled, while scaled time stands at 1 s.
  EXPECT_GT(t.unscaledTime, 1.1);
  // A time scale that is not a number (or infinite, or negative) stops time
  // like 0 does, and time goes on once the scale is sane again.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f}) {
    SCOPED_TRACE(bad);
    t.timeScale = bad;
    const int steps = r.stepCalls;
    frames(3);
    EXPECT_EQ(r.stepCalls, steps);
    EXPECT_EQ(t.time, before);
    t.timeScale = 1;
    frames(3);
    EXPECT_GT(r.stepCalls, steps);
    t.timeScale = 0;
    // The three good frames moved the clock on, so the baseline is read again for the next bad
    // value.
    before = t.time;
  }
}

TEST_F(Lifecycle, TinyStepsAndHugeScalesSlowTheGameInsteadOfFreezingIt) {
  // A tiny step (even one below the accumulator's precision) or a huge time
  // scale would ask one frame for millions of steps: a frame runs at most
  // kMaxStepsPerFrame of them and drops the rest of the time.
  Scene& s = emptyScene();
  auto& r = s.createObject("R").addComponent<Recorder>();
  Time& t = s.time();
  struct Case { float step, scale; };
  // Uncapped, a 1/60 s frame would need about 167,000 steps of 1e-7 s and about 17 billion of
  // 1e-12 s.
  for (Case c : {Case{1e-12f, 1}, Case{1e-7f, 1}, Case{0.002f, 1e4f}, Case{0.002f, 1e8f}}) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << ", scale " << c.scale);
    t.fixedDeltaTime = c.step;
    t.timeScale = c.scale;
    const std::uint64_t frameBefore = t.frameCount;
    for (int i = 0; i < 3; ++i) {
      const int steps = r.stepCalls;
      frames(1);
      EXPECT_LE(r.stepCalls - steps, Engine::kMaxStepsPerFrame);
    }
    EXPECT_EQ(t.frameCount, frameBefore + 3);
  }
  // Back to sane settings: no backlog of dropped steps, 0.1 s of 2 ms steps.
  t.fixedDeltaTime = 0.002f;
  t.timeScale = 1;
  const int steps = r.stepCalls;
  // Six frames are 0.1 s, or 50 steps; one either way allows for the fraction held in the
  // accumulator at the start. A kept backlog would show up as many more.
  frames(6);
  EXPECT_NEAR(r.stepCalls - steps, 50, 1);
}

}  // namespace
