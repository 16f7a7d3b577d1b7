#pragma once
// The root of an interface tree. Screen overlay and camera canvases are laid
// out in pixels scaled from a reference resolution and drawn over the scene;
// a dot-matrix canvas is a world-space LCD panel whose child texts light the
// dots of its grid.

#include <memory>

#include "platform/engine/object.h"
#include "platform/engine/fields.h"
#include "platform/render/dot_matrix.h"
#include "platform/render/types.h"

namespace pl::ui {

/// Where a canvas is drawn (scene value 0, 1, 2).
enum class RenderMode {
  ScreenOverlay = 0,  ///< over the whole frame
  Camera = 1,         ///< inside the viewport of `worldCamera`'s Camera, shown while that object is active
  DotMatrix = 2,      ///< an LCD panel in the world at the canvas object's transform
};

/// How overlay canvas units become pixels (scene value 0, 1).
enum class ScaleMode {
  ConstantPixelSize = 0,    ///< `scaleFactor` pixels per unit
  ScaleWithScreenSize = 1,  ///< the reference resolution fills the screen (see matchWidthOrHeight)
};

/// Scene type "Canvas".
class Canvas final : public engine::Component {
 public:
  // Scene fields.
  RenderMode renderMode = RenderMode::ScreenOverlay;
  /// Higher draws later (on top); ties keep scene order. Camera canvases draw below overlay ones.
  int sortingOrder = 0;
  /// Camera mode: the object carrying the camera.
  engine::Ref<engine::Object> worldCamera;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  /// Layout units the design was made for.
  Vec2 referenceResolution{1280, 720};
  /// 0 scales with the width, 1 with the height, between blends (logarithmically).
  float matchWidthOrHeight = 0;
  /// ConstantPixelSize: pixels per unit.
  float scaleFactor = 1;
  // Dot-matrix mode (layout units are dots, row 0 at the top).
  int columns = 128;                       ///< dots across (1..1024)
  int rows = 32;                           ///< dots down (1..1024)
  Color onColor{4.0f, 1.6f, 0.3f, 1};      ///< linear colour of a lit dot (above 1 glows)
  Color offColor{0.05f, 0.02f, 0.01f, 1};  ///< colour of a dark dot
  Color backColor{0.005f, 0.005f, 0.005f, 1};  ///< panel between the dots
  float dotRadius = 0.42f;                 ///< fraction of a cell
  Vec2 panelSize{1, 0.25f};                ///< world units, in the object's local XY plane
  int layer = 0;                           ///< render layer 0..31

  /// Pixels per layout unit on a screen (or viewport) of `size` pixels.
  float scaleFor(Vec2 size) const;
  /// The dot grid of a dot-matrix canvas (an empty 1 × 1 grid otherwise).
  const render::DotMatrix& dots() const { return *dots_; }
  render::DotMatrix& dots() { return *dots_; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  std::unique_ptr<render::DotMatrix> dots_ = std::make_unique<render::DotMatrix>(1, 1);
};

}  // namespace pl::ui

namespace pl::engine {

/// "screenOverlay", "camera", "dotMatrix" (or 0, 1, 2).
template <>
struct FieldCodec<ui::RenderMode> {
  static void read(ui::RenderMode& out, const DataNode& n, LoadContext& ctx) {
    using enum ui::RenderMode;
    engine::readNamedEnum(out, n, ctx, {{"screenOverlay", ScreenOverlay}, {"camera", Camera}, {"dotMatrix", DotMatrix}});
  }
};

/// "constantPixelSize", "scaleWithScreenSize" (or 0, 1).
template <>
struct FieldCodec<ui::ScaleMode> {
  static void read(ui::ScaleMode& out, const DataNode& n, LoadContext& ctx) {
    using enum ui::ScaleMode;
    engine::readNamedEnum(out, n, ctx,
                          {{"constantPixelSize", ConstantPixelSize}, {"scaleWithScreenSize", ScaleWithScreenSize}});
  }
};

}  // namespace pl::engine
