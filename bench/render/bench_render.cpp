// Frames per second of the GL backend, headless (EGL surfaceless), at
// 1280×720: the sample table grown to 150 and to 300 meshes, 40 lamp
// inserts and 4 shadow-casting lights. The quality comes from PL_* variables
// (full quality unless PL_ADAPT=1 picks the software defaults). Run through
// run.sh, which also records the figures with two llvmpipe threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_service.h"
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
// The real Comet table at 1280 × 720, with the quality the window would pick
// in software GL (GlOptions' defaults adapted; PL_* variables override):
// the whole frame of the game (components, interface, render gathering) and
// the GL work, finished before the next frame.
void BM_RenderComet(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  pl::log::setSink([](pl::log::Level, std::string_view, void*) {}, nullptr);
  auto context = pl::render::createHeadlessContext();
  if (!context) {
    state.SkipWithError("no headless GL context");
    return;
  }
  pl::render::GlOptions go;
  if (const char* e = std::getenv("PL_SAMPLES")) go.samples = std::atoi(e);
  if (const char* e = std::getenv("PL_SHADOWS")) go.maxShadowMaps = std::atoi(e);
  if (const char* e = std::getenv("PL_BLOOM")) go.bloom = std::atoi(e) != 0;
  if (const char* e = std::getenv("PL_SCALE")) go.renderScale = static_cast<float>(std::atof(e));
  if (const char* e = std::getenv("PL_ADAPT")) go.adaptToSoftware = std::atoi(e) != 0;
  if (const char* e = std::getenv("PL_PREPASS")) go.software.depthPrepass = go.depthPrepass = std::atoi(e) != 0;
  if (const char* e = std::getenv("PL_LIGHTS_PER_DRAW")) go.software.maxLightsPerDraw = go.maxLightsPerDraw = std::atoi(e);
  go.timePasses = std::getenv("PL_TIME_PASSES") != nullptr;
  {
    pl::engine::EngineConfig config;
    config.assetsRoot = std::string(PL_SOURCE_DIR) + "/assets";
    config.fixedFrameTime = 1.0f / 60.0f;
    pl::engine::Engine engine(config);
    auto& render = engine.emplaceService<pl::render::RenderService>(
        std::make_unique<pl::render::Renderer>(pl::render::createGlBackend(*context, w, h, go)));
    // PL_SCENE_FILE: another scene file instead of the shipped table (experiments).
    const char* file = std::getenv("PL_SCENE_FILE");
    auto r = file ? pl::engine::loadSceneFromFile(engine, file) : pl::engine::loadSceneByName(engine, "Table_Comet");
    if (!r.ok()) {
      state.SkipWithError("Table_Comet did not load");
      return;
    }
    engine.setScene(std::move(r.scene));
    // PL_SHARPEN=0: a scaled scene goes up bilinearly; PL_MAX_LIGHTS: lights per mesh of the frame quality.
    pl::render::FrameQuality q;
    q.scale = go.renderScale;
    if (const char* e = std::getenv("PL_SHARPEN")) q.sharpen = std::atoi(e) != 0;
    if (const char* e = std::getenv("PL_MAX_LIGHTS")) q.maxLights = std::atoi(e);
    if (const char* e = std::getenv("PL_GLOW")) q.bloom = std::atoi(e) != 0;
    if (const char* e = std::getenv("PL_FRAME_SHADOWS")) q.shadows = std::atoi(e) != 0;
    render.renderer().setFrameQuality(q);
    for (int i = 0; i < 30; ++i) engine.runFrame();  // shader variants, uploads, the camera settled
    render.renderer().finish();
    double passes[6] = {0, 0, 0, 0, 0, 0};
    for (auto _ : state) {
      engine.runFrame();
      render.renderer().finish();
      for (int i = 0; i < 6; ++i) passes[i] += render.renderer().stats().passMs[i];
    }
    // PL_SHOT=FILE.png: the last frame as a picture, to look at a quality.
    if (const char* shot = std::getenv("PL_SHOT")) render.renderer().screenshot(shot);
    const auto st = render.renderer().stats();
    if (go.timePasses)
      for (int i = 0; i < 6; ++i)
        state.counters[std::string("ms_") + pl::render::kPassNames[i]] = passes[i] / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = st.meshesDrawn;
    state.counters["triangles"] = st.triangles;
    state.counters["shadow_maps"] = st.shadowMaps;
    state.counters["draw_calls"] = st.drawCalls;
  }
}
BENCHMARK(BM_RenderComet)->Args({1280, 720})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK(BM_RenderTable)->Args({1280, 720, 150})->Args({1280, 720, 300})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
