// The game headless: how many times faster than real time autoplay runs on
// each table (on the one core the engine uses), what one frame of each table
// costs the renderer, and on Comet how long a flipper key takes, in simulated
// time, to move the bat and reach the picture, and what the attract state's
// lamp show allocates per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>
#include <string>

#include "app/autoplay.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/input_service.h"
#include "platform/physics/hinge_joint.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_service.h"
#include "platform/ui/text.h"
#include "support/alloc_counter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<pl::engine::Engine> loadTable(const char* table, std::uint64_t seed) {
  pl::engine::EngineConfig config;
  config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
  config.fixedFrameTime = kFrame;
  config.seed = seed;
  auto engine = std::make_unique<pl::engine::Engine>(config);
  auto r = pl::engine::loadSceneByName(*engine, table);
  if (!r.ok()) return nullptr;
  engine->setScene(std::move(r.scene));
  return engine;
}

void quietLog() {
  pl::log::setSink([](pl::log::Level, std::string_view, void*) {}, nullptr);
}

// One minute of autoplay per iteration (the scene's loading not timed); the
// counter is simulated seconds per wall second.
void BM_AutoplayMinute(benchmark::State& state, const char* table) {
  quietLog();
  std::uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = loadTable(table, seed++);
    if (!engine) {
      state.SkipWithError("the table did not load");
      return;
    }
    pinlight::Autoplayer player(*engine, seed);
    player.attach();
    state.ResumeTiming();
    engine->runFor(60);
  }
  state.counters["x_real_time"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// One frame of a table in its attract show, drawn by the GL renderer with the
// software defaults at 1280×720 on a headless context (Mesa llvmpipe), after
// three seconds undrawn. Run with LP_NUM_THREADS=0 and taskset to keep the
// whole frame on one core, as bench/game/window_fps.sh does for the window.
void BM_TableFrame(benchmark::State& state, const char* table) {
  quietLog();
  std::string error;
  auto context = pl::render::createHeadlessContext(&error);
  if (!context) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  pl::render::GlOptions quality;  // adapts to a software rasteriser, as the window does
  auto backend = pl::render::createGlBackend(*context, 1280, 720, quality);
  if (!backend) {
    state.SkipWithError("no GL backend");
    return;
  }
  {
    pl::engine::EngineConfig config;
    config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
    config.fixedFrameTime = kFrame;
    config.seed = 1;
    pl::engine::Engine engine(config);
    auto& render =
        engine.emplaceService<pl::render::RenderService>(std::make_unique<pl::render::Renderer>(std::move(backend)));
    auto r = pl::engine::loadSceneByName(engine, table);
    if (!r.ok()) {
      state.SkipWithError("the table did not load");
      return;
    }
    engine.setScene(std::move(r.scene));
    render.setDrawing(false);
    for (int i = 0; i < 180; ++i) engine.runFrame();
    render.setDrawing(true);
    for (auto _ : state) engine.runFrame();
    state.counters["draw_calls"] = render.renderer().stats().drawCalls;
  }
}
BENCHMARK_CAPTURE(BM_TableFrame, Comet, "Table_Comet")->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK_CAPTURE(BM_TableFrame, Nebula, "Table_Nebula")->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_CAPTURE(BM_AutoplayMinute, Comet, "Table_Comet")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_AutoplayMinute, Nebula, "Table_Nebula")->Unit(benchmark::kMillisecond)->Iterations(5);

// Latency of a flipper key, in simulated time: the key goes down at a moment
// inside a frame (its event carries that time); the input reaches the
// physics step that covers the moment, the flipper turns its motor on in
// that step and the bat moves when the step is solved. Measured for presses
// spread over the frame: from the press to the end of the first step after
// which the bat has moved, and to the end of the frame that draws it.
class AngleProbe : public pl::engine::Component {
 public:
  std::vector<float> angles;  // the hinge angle at the start of each step (before its solve)
  void onStep(float) override {
    if (const auto* h = getComponent<pl::physics::HingeJoint>()) angles.push_back(h->angle());
  }
};

void BM_FlipperKeyLatency(benchmark::State& state) {
  quietLog();
  double worst = 0, sum = 0, worstPicture = 0;
  int presses = 0;
  const float step = 0.002f;
  for (auto _ : state) {
    for (float at : {0.0f, 0.001f, 0.0029f, 0.0055f, 0.0083f, 0.0101f, 0.0127f, 0.0159f}) {
      auto engine = loadTable("Table_Comet", 1);
      if (!engine) {
        state.SkipWithError("Table_Comet did not load");
        return;
      }
      pl::engine::Object* bat = engine->scene()->find("Flipper_Left");
      if (!bat || !bat->getComponent<pl::physics::HingeJoint>()) {
        state.SkipWithError("no Flipper_Left with a hinge");
        return;
      }
      bool pressNow = false;
      pl::input::inputServiceOf(*engine).addSource([&](pl::input::Input& in) {
        if (!pressNow) return;
        pl::input::InputEvent e = pl::input::InputEvent::keyDown(pl::input::Key::LeftShift);
        e.at = at;
        in.apply(e);
        pressNow = false;
      });
      bat->send("F_Activate");
      // 30 frames of 1/60 s: whole steps, nothing carried into the next frame.
      for (int i = 0; i < 30; ++i) engine->runFrame(kFrame);
      auto& probe = bat->addComponent<AngleProbe>();
      pressNow = true;
      engine->runFrame(kFrame);
      engine->runFrame(kFrame);
      const float rest = probe.angles.front();
      std::size_t moved = 0;  // steps solved before the angle left rest
      while (moved < probe.angles.size() && std::fabs(probe.angles[moved] - rest) < 1e-4f) ++moved;
      const double latency = moved * step - at;
      const double picture = std::ceil(moved * step / kFrame - 1e-9) * kFrame - at;
      worst = std::max(worst, latency);
      worstPicture = std::max(worstPicture, picture);
      sum += latency;
      ++presses;
    }
  }
  state.counters["key_to_bat_ms_max"] = worst * 1000;
  state.counters["key_to_bat_ms_mean"] = sum / presses * 1000;
  state.counters["key_to_picture_ms_max"] = worstPicture * 1000;
}
BENCHMARK(BM_FlipperKeyLatency)->Unit(benchmark::kMillisecond)->Iterations(1);

// The attract state: the lamp show loops on every group. Counted: heap
// allocations per frame over ten seconds of it (the LCD's attract texts
// change every three seconds and are counted too, as `lcd_changes`).
void BM_AttractLampShowAllocations(benchmark::State& state) {
  quietLog();
  double perFrame = 0;
  int lcdChanges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = loadTable("Table_Comet", 1);
    if (!engine) {
      state.SkipWithError("Table_Comet did not load");
      return;
    }
    for (int i = 0; i < 120; ++i) engine->runFrame(kFrame);
    pl::engine::Object* score = engine->scene()->find("txt_Score");
    const auto* text = score ? score->getComponent<pl::ui::Text>() : nullptr;
    std::string last = text ? text->getText() : "";
    state.ResumeTiming();
    const std::uint64_t before = pl::test::allocationCount();
    constexpr int kFrames = 600;
    lcdChanges = 0;
    for (int i = 0; i < kFrames; ++i) {
      engine->runFrame(kFrame);
      if (text && text->getText() != last) {
        last = text->getText();
        ++lcdChanges;
      }
    }
    perFrame = static_cast<double>(pl::test::allocationCount() - before) / kFrames;
  }
  state.counters["allocs_per_frame"] = perFrame;
  state.counters["lcd_changes"] = lcdChanges;
}
BENCHMARK(BM_AttractLampShowAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
