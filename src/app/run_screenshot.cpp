// Screenshot run: the scene with the fixed frame time up to the requested
// second, drawn offscreen (EGL surfaceless without a display, else a
// window), written as a PNG.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/autoplay.h"
#include "app/runs.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/log.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_service.h"
#include "platform/render/window.h"

namespace pinlight {

namespace {
bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}
}  // namespace

int runScreenshot(const Options& opt) {
  std::unique_ptr<pl::render::GlContext> context;
  std::string error;
  int width = opt.width, height = opt.height;
  if (!opt.headless && hasDisplay()) {
    pl::render::WindowOptions wo;
    wo.width = opt.width;
    wo.height = opt.height;
    wo.vsync = false;
    wo.fitToDisplay = false;  // the picture has the size asked for
    if (auto window = pl::render::Window::open(wo, &error)) {
      width = window->drawableWidth();
      height = window->drawableHeight();
      context = std::move(window);
    } else {
      pl::log::warn("screenshot: no window (", error, "); drawing headless");
    }
  }
  if (!context) context = pl::render::createHeadlessContext(&error);
  if (!context) {
    pl::log::error("screenshot: no GL context (", error, "); a Mesa EGL driver (libegl-mesa0) is needed");
    return 1;
  }
  // One frame is drawn, so it gets the full quality even on a software rasteriser.
  pl::render::GlOptions quality;
  quality.adaptToSoftware = false;
  auto backend = pl::render::createGlBackend(*context, width, height, quality);
  if (!backend) return 1;

  // The context outlives the engine, whose render service draws with it.
  int status = 0;
  {
    pl::engine::Engine engine(engineConfig(opt, true));
    auto& render =
        engine.emplaceService<pl::render::RenderService>(std::make_unique<pl::render::Renderer>(std::move(backend)));
    engine.emplaceService<pl::audio::AudioService>();
    attachPrefs(engine, opt, false);
    attachServices(engine, opt, false);
    if (!attachInputScript(engine, opt)) return 1;
    followFrameSize(engine);
    if (!startScene(engine, opt)) return 1;
    Autoplayer player(engine, opt.seed, opt.skill);
    if (opt.autoplay) player.attach();
    // Only the last frame is drawn; the ones before only run the scene.
    const double frameTime = *engine.config().fixedFrameTime;
    const long frames = std::max(1L, std::lround(opt.screenshotAt / frameTime));
    render.setDrawing(false);
    for (long i = 1; i < frames; ++i) engine.runFrame();
    render.setDrawing(true);
    engine.runFrame();
    if (!render.renderer().screenshot(opt.screenshot)) status = 1;
    else
      pl::log::info("screenshot: wrote ", opt.screenshot, " (", width, "x", height, ", scene time ",
                    engine.scene() ? engine.scene()->time().time : 0.0, " s, ",
                    render.renderer().stats().drawCalls, " draw calls)");
  }
  return status;
}

}  // namespace pinlight
