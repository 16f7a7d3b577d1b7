#pragma once
// What to draw in one frame. The caller (the component layer, a tool, a
// test) clears the list, fills it with the frame's cameras, meshes, lights
// and effects, and hands it to Renderer::render(). The vectors keep their
// capacity across frames, so a steady scene allocates nothing.

#include <vector>

#include "platform/render/camera.h"
#include "platform/render/dot_matrix.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/trail.h"
#include "platform/render/types.h"

namespace pl::render {

/// A mesh drawn with a material at a world transform (a mesh renderer).
struct DrawItem {
  MeshId mesh;                       ///< mesh to draw
  const Material* material = nullptr;///< must outlive render(); none = default white
  Mat4 world;                        ///< mesh → world
  bool castShadows = true;           ///< drawn into shadow maps
  bool receiveShadows = true;        ///< darkened by shadow maps
  uint32_t layer = 1;                ///< layer bit, matched against CameraView::cullingMask
};

/// A textured quad (a sprite renderer: lamp inserts, decals). The quad is
/// `size` in the local XY plane of `world`, facing −Z, centred on its origin.
struct SpriteItem {
  TextureId texture;                       ///< none = white
  Color color = Color::white();            ///< linear tint; may exceed 1 to glow
  Mat4 world;                              ///< quad → world
  Vec2 size{1, 1};                         ///< world units
  Rect uvRect;                             ///< part of the texture shown
  BlendMode blend = BlendMode::Alpha;      ///< Opaque is drawn as Alpha
  bool billboard = false;                  ///< faces the camera, keeps position and scale
  int sortingOrder = 0;                    ///< higher draws later (on top)
  uint32_t layer = 1;                      ///< layer bit
};

/// A trail renderer's ribbon.
struct TrailItem {
  const Trail* trail = nullptr;            ///< must outlive render()
  float now = 0;                           ///< the time passed to Trail::update this frame
  TextureId texture;                       ///< along the ribbon (u) and across (v); none = soft edge
  BlendMode blend = BlendMode::Additive;
  uint32_t layer = 1;
};

/// One camera-facing particle quad; particles are drawn after sprites.
struct Billboard {
  Vec3 position;                           ///< world centre
  float size = 0.1f;                       ///< world units across
  float rotation = 0;                      ///< degrees about the view axis
  Color color = Color::white();            ///< linear; alpha fades it
  TextureId texture;                       ///< none = soft round spot
  BlendMode blend = BlendMode::Additive;
};

/// A dot-matrix display panel (the LCD). The panel is `size` in the local
/// XY plane of `world`, facing −Z, dot row 0 at the top (+Y).
struct DotDisplayItem {
  const DotMatrix* matrix = nullptr;       ///< must outlive render()
  Mat4 world;                              ///< panel → world
  Vec2 size{1, 0.25f};                     ///< world units
  Color onColor{4.0f, 1.6f, 0.3f, 1};      ///< linear colour of a full dot (above 1 glows)
  Color offColor{0.05f, 0.02f, 0.01f, 1};  ///< colour of a dark dot
  Color backColor{0.005f, 0.005f, 0.005f, 1};  ///< panel between the dots
  float dotRadius = 0.42f;                 ///< dot radius as a fraction of the cell
  uint32_t layer = 1;
};

/// A screen-space quad of the interface overlay, drawn after post-processing
/// (never bloomed or tone mapped) in list order, alpha blended.
struct OverlayQuad {
  TextureId texture;                       ///< none = white
  Rect rect;                               ///< pixels from the bottom-left of the frame
  Rect uv{0, 0, 1, 1};                     ///< part of the texture, x/y from its top-left corner, 0..1
  Color color = Color::white();            ///< display colour (not linear) × texture; alpha blends
};

/// Ambient light, reflections and the post-processing of a frame.
struct Environment {
  Color ambient{0.08f, 0.08f, 0.1f, 1};    ///< flat ambient light, linear
  Color skyColor{0.6f, 0.65f, 0.75f, 1};   ///< reflected from above
  Color horizonColor{0.25f, 0.22f, 0.2f, 1};///< reflected at the horizon
  Color groundColor{0.05f, 0.05f, 0.06f, 1};///< reflected from below
  float exposure = 1;                      ///< scale before tone mapping
  float bloomThreshold = 1;                ///< linear brightness where glow starts
  float bloomIntensity = 0.8f;             ///< strength of the glow
  float bloomRadius = 1;                   ///< spread of the glow (0.5 … 2)
};

/// One frame's submissions.
struct RenderList {
  std::vector<CameraView> cameras;             ///< drawn in depth order
  std::vector<DrawItem> draws;
  std::vector<LightSource> lights;
  std::vector<SpriteItem> sprites;
  std::vector<TrailItem> trails;
  std::vector<Billboard> billboards;
  std::vector<DotDisplayItem> dotDisplays;
  std::vector<OverlayQuad> overlay;        ///< interface quads, drawn last, back to front
  Environment environment;

  /// Empties every list, keeping the capacity (and the environment).
  void clear() {
    cameras.clear();
    draws.clear();
    lights.clear();
    sprites.clear();
    trails.clear();
    billboards.clear();
    dotDisplays.clear();
    overlay.clear();
  }
};

}  // namespace pl::render
