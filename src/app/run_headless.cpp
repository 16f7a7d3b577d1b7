// Headless run: null audio, input and renderer, fixed frame time, a summary.
// With --record the run is recorded; with --resume it first plays a recorded
// game again and then goes on with it.
#include <chrono>
#include <cstdio>

#include "app/autoplay.h"
#include "app/replay_library.h"
#include "app/replay_recorder.h"
#include "app/resume.h"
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
  if (!opt.replay.empty()) return runReplayCheck(opt);
  std::optional<Replay> resumed;
  if (!opt.resume.empty()) {
    std::string error;
    resumed = readReplayFile(opt.resume, error);
    if (!resumed) {
      std::fprintf(stderr, "pinlight: %s\n", error.c_str());
      return 1;
    }
  }
  // A resumed game plays its recorded frame times; the run then goes on with
  // the fixed frame time, which runFor gives each frame.
  pl::engine::Engine engine(engineConfig(opt, !resumed));
  engine.emplaceService<pl::audio::AudioService>();
  const int width = resumed && resumed->screenWidth > 0 ? resumed->screenWidth : opt.width;
  const int height = resumed && resumed->screenHeight > 0 ? resumed->screenHeight : opt.height;
  auto& render = engine.emplaceService<pl::render::RenderService>(
      std::make_unique<pl::render::Renderer>(pl::render::createNullBackend(width, height)));
  // The null renderer draws nothing: the frame's render list is not even gathered.
  // The service stays for the frame size the cameras and the interface use.
  render.setDrawing(false);
  attachPrefs(engine, opt, false);
  attachServices(engine, opt, false);
  std::size_t scriptSource = 0;
  if (!attachInputScript(engine, opt, &scriptSource)) return 1;
  const std::size_t frameSize = followFrameSize(engine);
  ReplayRecorder* recorder = nullptr;
  if (!opt.record.empty()) {
    ReplayRecorder::Settings settings;
    settings.seed = resumed ? resumed->seed : opt.seed;
    settings.sceneFile = opt.sceneFile;
    settings.inputMap = !opt.inputScript.empty();  // the script's keys go through the input map
    settings.alertAnswers = opt.answers;
    recorder = &engine.emplaceService<ReplayRecorder>(engine, settings, fileSink(opt.record));
  }
  Autoplayer player(engine, opt.seed, opt.skill);
  std::vector<std::size_t> live{frameSize};
  if (!opt.inputScript.empty()) live.push_back(scriptSource);
  if (opt.autoplay) live.push_back(player.attach());
  if (resumed) {
    const RebuildResult r = rebuildGame(engine, *resumed, recorder, live, opt.resume);
    if (!r.ok) {
      std::fprintf(stderr, "pinlight: cannot resume %s: %s\n", opt.resume.c_str(), r.message.c_str());
      return 1;
    }
    std::printf("resumed: %s\n", r.message.c_str());
  } else if (!startScene(engine, opt)) {
    return 1;
  }

  auto start = std::chrono::steady_clock::now();
  const double seconds = opt.seconds.value_or(kDefaultHeadlessSeconds);
  int frames = engine.runFor(seconds);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (recorder) recorder->finish();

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
