// Engine core costs: named message dispatch, per-frame component iteration,
// routine resumption, and the whole frame of a table-sized scene. Every frame
// benchmark also counts heap allocations made inside the measured calls
// (global operator new is replaced in tests/support/alloc_counter.cpp); steady-state frames expect 0.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/alloc_counter.h"
#include "platform/engine/engine.h"

namespace pl::bench {

using test::allocationCount;

using namespace pl::engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 5;

// ---- components ----

/// Handles the benchmark's messages.
class BenchHandler final : public Component {
 public:
  void Hit() { ++hits_; }
  void Add(int v) { sum_ += v; }
  void Show(std::string_view text) { chars_ += text.size(); }
  void Label(std::string text) { chars_ += text.size(); }
  std::uint64_t hits_ = 0;
  std::int64_t sum_ = 0;
  std::size_t chars_ = 0;
};

/// Registers one message that the benchmark never sends.
class BenchBystander final : public Component {
 public:
  void Other_Message() { ++count_; }
  std::uint64_t count_ = 0;
};

/// Registered with no messages at all.
class BenchProp final : public Component {};

/// Per-frame work only: a timer moved towards its target.
class BenchTimer final : public Component {
 public:
  void onFrame(float dt) override {
    value_ = moveTowards(value_, 1.0f, dt);
    if (value_ == 1.0f) value_ = 0;
  }
  float value_ = 0;
};

/// Per-step work only: a velocity integrated each physics step.
class BenchMotor final : public Component {
 public:
  void onStep(float dt) override {
    speed_ += 3.0f * dt;
    if (speed_ > 10.0f) speed_ = 0;
  }
  float speed_ = 0;
};

/// Owns routines: each waits one frame, or some scaled seconds, in a loop.
class BenchRoutineHost final : public Component {
 public:
  Routine everyFrame() {
    for (;;) {
      ++resumes_;
      co_await nextFrame();
    }
  }
  Routine everySeconds(float seconds) {
    for (;;) {
      ++resumes_;
      co_await waitSeconds(seconds);
    }
  }
  std::uint64_t resumes_ = 0;
};

PL_REGISTER_COMPONENT(BenchHandler) {
  PL_MESSAGE(Hit);
  PL_MESSAGE(Add);
  PL_MESSAGE(Show);
  PL_MESSAGE(Label);
}
PL_REGISTER_COMPONENT(BenchBystander) { PL_MESSAGE(Other_Message); }
PL_REGISTER_COMPONENT(BenchProp) {}
PL_REGISTER_COMPONENT(BenchTimer) {}
PL_REGISTER_COMPONENT(BenchMotor) {}
PL_REGISTER_COMPONENT(BenchRoutineHost) {}

// ---- fixture ----

/// An engine in fixed-frame-time mode with one empty code-built scene.
struct Rig {
  explicit Rig(float fixedStep) : engine(config()) {
    engine.setScene(std::make_unique<Scene>(engine, "Bench"));
    scene().time().fixedDeltaTime = fixedStep;
  }
  static EngineConfig config() {
    EngineConfig c;
    c.fixedFrameTime = kFrame;
    c.seed = 7;
    return c;
  }
  Scene& scene() { return *engine.scene(); }
  void warmUp() {
    for (int i = 0; i < kWarmupFrames; ++i) engine.runFrame();
  }
  Engine engine;
};

/// Sets the counters every benchmark reports, as averages per iteration (one
/// send or one frame); the CSV output needs the same columns in each row.
void report(benchmark::State& state, std::uint64_t allocs, std::uint64_t steps, std::uint64_t resumes) {
  const auto n = static_cast<double>(state.iterations());
  state.counters["allocs_per_iter"] = static_cast<double>(allocs) / n;
  state.counters["steps_per_iter"] = static_cast<double>(steps) / n;
  state.counters["resumes_per_iter"] = static_cast<double>(resumes) / n;
}

/// Runs frames under the timer (after Rig::warmUp); counts the heap
/// allocations made inside Engine::runFrame and the physics steps.
void runFrames(benchmark::State& state, Rig& rig, std::uint64_t (*resumes)(Rig&) = nullptr) {
  std::uint64_t allocs = 0;
  const std::uint64_t steps0 = rig.scene().time().stepCount;
  const std::uint64_t resumes0 = resumes ? resumes(rig) : 0;
  for (auto _ : state) {
    const std::uint64_t before = allocationCount();
    rig.engine.runFrame();
    allocs += allocationCount() - before;
  }
  report(state, allocs, rig.scene().time().stepCount - steps0, resumes ? resumes(rig) - resumes0 : 0);
}

// ---- message dispatch ----

/// A receiver with three components of which one handles the sent names.
struct Receiver {
  Receiver() : rig(0.002f), object(rig.scene().createObject("Receiver")) {
    object.addComponent<BenchProp>();
    object.addComponent<BenchBystander>();
    handler = &object.addComponent<BenchHandler>();
    rig.warmUp();
  }
  Rig rig;
  Object& object;
  BenchHandler* handler = nullptr;
};

template <class Send>
void sendLoop(benchmark::State& state, Send send) {
  Receiver r;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const std::uint64_t before = allocationCount();
    send(r.object);
    allocs += allocationCount() - before;
  }
  benchmark::DoNotOptimize(r.handler->hits_ + r.handler->sum_ + r.handler->chars_);
  report(state, allocs, 0, 0);
}

void BM_SendNoArgument(benchmark::State& state) {
  sendLoop(state, [](Object& o) { o.send("Hit"); });
}
void BM_SendInt(benchmark::State& state) {
  sendLoop(state, [](Object& o) { o.send("Add", 3); });
}
void BM_SendString(benchmark::State& state) {
  sendLoop(state, [](Object& o) { o.send("Show", "EXTRA BALL"); });
}
// A handler taking std::string copies the text: past the small-string
// buffer that is one allocation per send.
void BM_SendStringToStringParameter(benchmark::State& state) {
  sendLoop(state, [](Object& o) { o.send("Label", "SUPER JACKPOT IS LIT - SHOOT THE RAMP"); });
}
void BM_SendUnknownName(benchmark::State& state) {
  sendLoop(state, [](Object& o) { o.send("No_Such_Message"); });
}

BENCHMARK(BM_SendNoArgument);
BENCHMARK(BM_SendInt);
BENCHMARK(BM_SendString);
BENCHMARK(BM_SendStringToStringParameter);
BENCHMARK(BM_SendUnknownName);

// ---- component iteration ----

// 2,000 onFrame components, one per object; no physics steps so that the
// frame phase is measured alone.
void BM_FrameComponents2000(benchmark::State& state) {
  constexpr int kComponents = 2000;
  Rig rig(0.0f);
  for (int i = 0; i < kComponents; ++i) rig.scene().createObject("Timer").addComponent<BenchTimer>();
  rig.warmUp();
  runFrames(state, rig);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameComponents2000)->Unit(benchmark::kMicrosecond);

// ---- routine resumption ----

enum class Wait { NextFrame, Seconds };

// 1,000 routines over 100 components, started over ten frames so that their
// wake times are spread. waitSeconds(wait_ms): 0 wakes every routine each
// frame (the timed path at full load); 250 wakes about one in fifteen.
void routines(benchmark::State& state, Wait wait) {
  constexpr int kHosts = 100, kPerHost = 10;
  const float seconds = wait == Wait::Seconds ? static_cast<float>(state.range(0)) / 1000.0f : 0.0f;
  Rig rig(0.0f);
  std::vector<BenchRoutineHost*> hosts;
  for (int i = 0; i < kHosts; ++i) hosts.push_back(&rig.scene().createObject("Host").addComponent<BenchRoutineHost>());
  for (int frame = 0; frame < kPerHost; ++frame) {
    for (BenchRoutineHost* h : hosts) h->startRoutine(wait == Wait::NextFrame ? h->everyFrame() : h->everySeconds(seconds));
    rig.engine.runFrame();
  }
  rig.warmUp();
  runFrames(state, rig, [](Rig& r) {
    std::uint64_t n = 0;
    for (BenchRoutineHost* h : r.scene().findComponents<BenchRoutineHost>()) n += h->resumes_;
    return n;
  });
  if (rig.scene().routines().size() != kHosts * kPerHost) state.SkipWithError("a routine ended early");
}

void BM_RoutinesNextFrame1000(benchmark::State& state) { routines(state, Wait::NextFrame); }
void BM_RoutinesWaitSeconds1000(benchmark::State& state) { routines(state, Wait::Seconds); }
BENCHMARK(BM_RoutinesNextFrame1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesWaitSeconds1000)->ArgName("wait_ms")->Arg(0)->Arg(250)->Unit(benchmark::kMicrosecond);

// ---- whole frame of a table-sized scene ----

// 500 objects (50 roots of 10) with 1,500 components: a third with onFrame,
// a third with onStep, a third with neither; 2 ms steps under 1/60 s frames.
void BM_FrameOverhead500x1500(benchmark::State& state) {
  Rig rig(0.002f);
  Scene& s = rig.scene();
  for (int root = 0; root < 50; ++root) {
    Object& parent = s.createObject("Group");
    for (int i = 0; i < 10; ++i) {
      Object& o = i == 0 ? parent : s.createObject("Item", &parent);
      for (int k = 0; k < 3; ++k) {
        switch ((root * 10 + i + k) % 3) {
          case 0: o.addComponent<BenchTimer>(); break;
          case 1: o.addComponent<BenchMotor>(); break;
          default: o.addComponent<BenchProp>(); break;
        }
      }
    }
  }
  rig.warmUp();
  if (s.objectCount() != 500) state.SkipWithError("the scene is not 500 objects");
  runFrames(state, rig);
}
BENCHMARK(BM_FrameOverhead500x1500)->Unit(benchmark::kMicrosecond);

}  // namespace pl::bench

BENCHMARK_MAIN();
