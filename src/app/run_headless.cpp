// Headless run: null audio, input and renderer, fixed frame time, a summary.
#include <chrono>
#include <cstdio>

#include "app/autoplay.h"
#include "app/runs.h"
#include "game/Manager_Game.h"
#include "platform/audio/audio_service.h"
#include "platform/prefs/prefs_service.h"
#include "platform/render/render_service.h"

namespace pinlight {

namespace {
int countComponents(const pl::engine::Scene& s) {
  int n = 0;
  s.forEachObject([&](pl::engine::Object& o) { n += static_cast<int>(o.components().size()); }, true);
  return n;
}

// The table's best score as the preferences hold it (what the next run shows).
void printBestScore(pl::engine::Engine& engine) {
  const pl::engine::Scene* s = engine.scene();
  pl::engine::Object* o = s ? s->find("Manager_Game") : nullptr;
  const Manager_Game* manager = o ? o->getComponent<Manager_Game>() : nullptr;
  if (!manager) return;
  const pl::prefs::Store& store = pl::prefs::storeOf(engine);
  if (store.hasKey(manager->BestScoreName))
    std::printf("best score on record: %d\n", store.getInt(manager->BestScoreName));
  else
    std::printf("best score on record: none\n");
}
}  // namespace

int runHeadless(const Options& opt) {
  pl::engine::Engine engine(engineConfig(opt, true));
  engine.emplaceService<pl::audio::AudioService>();
  engine.emplaceService<pl::render::RenderService>(
      std::make_unique<pl::render::Renderer>(pl::render::createNullBackend(opt.width, opt.height)));
  // The null renderer draws nothing: the frame's render list is not even gathered.
  // The service stays for the frame size the cameras and the interface use.
  engine.service<pl::render::RenderService>()->setDrawing(false);
  attachPrefs(engine, opt, false);
  followFrameSize(engine);
  if (!startScene(engine, opt)) return 1;
  Autoplayer player(engine, opt.seed);
  if (opt.autoplay) player.attach();

  auto start = std::chrono::steady_clock::now();
  const double seconds = opt.seconds.value_or(kDefaultHeadlessSeconds);
  int frames = engine.runFor(seconds);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const pl::engine::Scene* s = engine.scene();
  std::printf("scene: %s\n", engine.scenes().activeName().c_str());
  std::printf("frames: %d (%.2f s simulated, %llu physics steps)\n", frames, s ? s->time().time : 0.0,
              s ? static_cast<unsigned long long>(s->time().stepCount) : 0ull);
  if (s) std::printf("objects: %zu, components: %d\n", s->objectCount(), countComponents(*s));
  std::printf("wall time: %.3f s (%.0fx real time)\n", wall, wall > 0 ? seconds / wall : 0.0);
  printBestScore(engine);
  if (opt.autoplay) {
    std::printf("%s", player.summary().c_str());
    // A ball off the table, a NaN position or a ball that never drains is a
    // broken table: scripts and the soak runs see it in the exit status.
    if (player.stats().failed()) {
      std::fprintf(stderr, "autoplay: the table misbehaved (see the summary above)\n");
      return 3;
    }
  }
  return 0;
}

}  // namespace pinlight
