// Frames per second of the GL backend, headless (EGL surfaceless), at
// 1280×720: the sample table grown to 150 and to 300 meshes, 40 lamp
// inserts and 4 shadow-casting lights. The quality comes from PL_* variables
// (full quality unless PL_ADAPT=1 picks the software defaults). Run through
// run.sh, which also records the figures with two llvmpipe threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/render/gl_context.h"
#include "sample_table.h"

namespace {

struct Setup {
  std::unique_ptr<pl::render::GlContext> context;
  std::unique_ptr<pl::render::Renderer> renderer;
  std::unique_ptr<pl::tools::SampleTable> table;
};

Setup& setup(int w, int h, int meshes) {
  static Setup s;
  static int built = 0;
  if (!s.context) {
    s.context = pl::render::createHeadlessContext();
    if (!s.context) return s;
    pl::render::GlOptions go;
    if (const char* e = std::getenv("PL_SAMPLES")) go.samples = std::atoi(e);
    if (const char* e = std::getenv("PL_SHADOWS")) go.maxShadowMaps = std::atoi(e);
    if (const char* e = std::getenv("PL_BLOOM")) go.bloom = std::atoi(e) != 0;
    if (const char* e = std::getenv("PL_SOFT_SHADOWS")) go.softShadows = std::atoi(e) != 0;
    if (const char* e = std::getenv("PL_LIGHTS_PER_DRAW")) go.maxLightsPerDraw = std::atoi(e);
    const char* adapt = std::getenv("PL_ADAPT");
    go.adaptToSoftware = adapt && std::atoi(adapt) != 0;
    s.renderer = std::make_unique<pl::render::Renderer>(pl::render::createGlBackend(*s.context, w, h, go));
  }
  if (built != meshes) {
    s.table.reset();
    pl::tools::SampleOptions o;
    o.lamps = 40;
    o.shadowLights = 4;
    o.targetDraws = meshes;
    s.table = std::make_unique<pl::tools::SampleTable>(*s.renderer, w, h, o);
    built = meshes;
  }
  s.renderer->resize(w, h);
  return s;
}

void BM_RenderTable(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Setup& s = setup(w, h, static_cast<int>(state.range(2)));
  if (!s.table) {
    state.SkipWithError("no headless GL context");
    return;
  }
  float t = 0;
  s.table->update(t);
  s.renderer->render(s.table->list());  // warm-up: shader variants, uploads
  s.renderer->finish();
  for (auto _ : state) {
    t += 1.0f / 60;
    s.table->update(t);
    s.renderer->render(s.table->list());
    s.renderer->finish();
  }
  const auto st = s.renderer->stats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes"] = static_cast<double>(s.table->list().draws.size());
  state.counters["lamps"] = static_cast<double>(s.table->lampCount());
  state.counters["shadow_maps"] = st.shadowMaps;
  state.counters["draw_calls"] = st.drawCalls;
}
BENCHMARK(BM_RenderTable)->Args({1280, 720, 150})->Args({1280, 720, 300})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
