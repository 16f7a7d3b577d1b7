// Renders the sample table: headless into a PNG (default), or in a window.
//   render_demo [--out FILE] [--size WxH] [--time SECONDS] [--window]
//   render_demo --write-art DIR   writes the playfield and halo textures as PNGs
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/engine/log.h"
#include "platform/render/window.h"
#include "sample_table.h"

int main(int argc, char** argv) {
  std::string out = "docs/img/render_sample.png";
  int width = 1280, height = 720;
  float time = 2.45f;
  bool windowed = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that takes a value matches only if another argument follows. A trailing --out
    // therefore falls through to the usage message and exits with 2.
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else if (a == "--time" && i + 1 < argc) time = std::stof(argv[++i]);
    else if (a == "--window") windowed = true;
    else if (a == "--write-art" && i + 1 < argc) {
      const std::string dir = argv[++i];
      // Acts during parsing, before any window or GL context is made, so later arguments are
      // ignored. The second picture is tried only if the first was written.
      return pl::render::writePng(dir + "/playfield.png", pl::tools::playfieldArt()) &&
                     pl::render::writePng(dir + "/lamp_halo.png", pl::tools::haloImage())
                 ? 0
                 : 1;
    }
    else {
      std::fprintf(stderr, "usage: render_demo [--out FILE] [--size WxH] [--time SECONDS] [--window] | --write-art DIR\n");
      return 2;
    }
  }
  std::string error;
  if (windowed) {
    pl::render::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.title = "Pinlight render demo";
    auto window = pl::render::Window::open(wo, &error);
    if (!window) {
      pl::log::error("render_demo: ", error);
      return 1;
    }
    // Uses the drawable size, which on high-density displays can differ from the window size that
    // was asked for.
    auto backend = pl::render::createGlBackend(*window, window->drawableWidth(), window->drawableHeight());
    if (!backend) return 1;
    pl::render::Renderer renderer(std::move(backend));
    // Locals are destroyed in reverse order: the table first, then the renderer, and the window
    // last.
    pl::tools::SampleTable table(renderer, renderer.width(), renderer.height());
    auto start = std::chrono::steady_clock::now();
    while (window->pollEvents()) {
      // Has to precede the render call so that the frame is drawn at the new size.
      if (window->takeResized()) renderer.resize(window->drawableWidth(), window->drawableHeight());
      // Time comes from a steady clock, not a frame count, so the animation speed does not depend
      // on the frame rate.
      float t = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
      table.update(t);
      renderer.render(table.list());
      window->swapBuffers();
    }
    return 0;
  }
  auto context = pl::render::createHeadlessContext(&error);
  if (!context) {
    pl::log::error("render_demo: no headless GL context: ", error);
    return 1;
  }
  pl::render::GlOptions quality;
  quality.adaptToSoftware = false;  // one frame: full quality even in software
  auto backend = pl::render::createGlBackend(*context, width, height, quality);
  if (!backend) return 1;
  pl::render::Renderer renderer(std::move(backend));
  pl::tools::SampleTable table(renderer, width, height);
  // Moves the scene to the requested moment; rendering before this would show the state at time 0.
  table.update(time);
  renderer.render(table.list());
  if (!renderer.screenshot(out)) return 1;
  pl::log::info("render_demo: wrote ", out, " (", width, "x", height, ", ", renderer.stats().drawCalls, " draw calls)");
  return 0;
}
