#pragma once
// Contributions to a frame's render list from the modules above the
// renderer (the interface overlay, particles, dot-matrix canvases). The
// render service calls every registered pass, lowest order first, after it
// has gathered the scene's cameras, meshes, lights and sprites.

#include <span>

namespace pl::engine {
class Scene;
}

namespace pl::render {

struct RenderList;

/// What a pass knows about the frame it adds to.
struct PassContext {
  engine::Scene& scene;  ///< the active scene
  int width;             ///< frame width, pixels
  int height;            ///< frame height, pixels
};

/// Adds a module's items to the frame's list; called once per rendered frame.
using RenderPass = void (*)(const PassContext&, RenderList&);

/// One registered pass.
struct RenderPassEntry {
  int order;        ///< lower runs first
  RenderPass pass;  ///< the function
};

/// The global list of passes (filled at static initialisation).
class RenderPasses {
 public:
  /// Registers a pass; call from PL_REGISTER_RENDER_PASS.
  static void add(int order, RenderPass pass);
  /// Every pass, sorted by order.
  static std::span<const RenderPassEntry> all();
};

}  // namespace pl::render

/// Registers `fn` (a RenderPass) to run at `order` in every rendered frame.
#define PL_REGISTER_RENDER_PASS(id, order, fn)                    \
  [[maybe_unused]] static const bool plRenderPass_##id = [] {     \
    ::pl::render::RenderPasses::add(order, fn);                   \
    return true;                                                  \
  }()
