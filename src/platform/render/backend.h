#pragma once
// The interface a rendering backend fills: GL 3.3 (gl/) or null (null/).

#include <cstdint>

#include "platform/render/image.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"

namespace pl::render {

/// Counters of the last rendered frame.
struct FrameStats {
  uint32_t drawCalls = 0;     ///< GL draw calls (0 in the null backend)
  uint32_t meshesDrawn = 0;   ///< draw items that passed camera culling
  uint32_t shadowMaps = 0;    ///< shadow maps rendered
  uint32_t lightsUsed = 0;    ///< enabled lights sent to the shaders
  uint32_t overlayQuads = 0;  ///< interface overlay quads drawn
  uint32_t triangles = 0;     ///< triangles of the meshes drawn by the cameras
  /// Milliseconds of GL work per pass of the frame, when GlOptions::timePasses
  /// is on (benchmarks): shadows, opaque meshes, LCD panels, sprites and
  /// trails, glow, tone mapping and scaling up, interface.
  float passMs[6] = {0, 0, 0, 0, 0, 0};
};
/// Names of FrameStats::passMs, in order.
inline constexpr const char* kPassNames[6] = {"shadows", "opaque", "lcd", "transparent", "post", "overlay"};

/// What a renderer gives up, step by step, to keep the frame rate (see
/// QualityGovernor): the defaults are the full picture.
struct FrameQuality {
  float scale = 1;        ///< the 3D scene's width and height, fraction of the frame (0.25 … 1)
  bool sharpen = true;    ///< a smaller scene is sharpened as it is scaled up (else plain bilinear)
  int maxLights = 0;      ///< lights shading one mesh, 0: as configured
  bool bloom = true;      ///< the glow of bright pixels (when configured)
  bool shadows = true;    ///< shadow maps (when configured)
  bool operator==(const FrameQuality&) const = default;
};

/// One implementation of the renderer's device side.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Uploads a mesh; returns its id (never 0 for a non-empty mesh).
  virtual MeshId createMesh(const MeshData& mesh) = 0;
  /// Frees a mesh; unknown ids are ignored.
  virtual void destroyMesh(MeshId id) = 0;
  /// Uploads RGBA pixels (rows from the top); `srgb` for colour textures.
  virtual TextureId createTexture(const Image& image, bool srgb) = 0;
  /// Frees a texture; unknown ids are ignored.
  virtual void destroyTexture(TextureId id) = 0;
  /// Changes the size of the frame in pixels (window drawable size).
  virtual void resize(int width, int height) = 0;
  /// True when the backend keeps its own copy of uploaded textures (the
  /// caller may free its pixels then).
  virtual bool keepsTextures() const { return false; }
  /// The quality steps a slow GL trades for speed, from the next frame on.
  virtual void setFrameQuality(const FrameQuality& /*quality*/) {}
  /// The quality in use.
  virtual FrameQuality frameQuality() const { return {}; }
  /// Frame width in pixels.
  virtual int width() const = 0;
  /// Frame height in pixels.
  virtual int height() const = 0;
  /// Draws one frame.
  virtual void render(const RenderList& list) = 0;
  /// The last frame as RGBA rows from the top (anti-aliased, tone mapped).
  virtual bool readPixels(Image& out) = 0;
  /// Counters of the last frame.
  virtual FrameStats stats() const = 0;
  /// Blocks until the device has finished every submitted frame (timing).
  virtual void finish() = 0;
};

}  // namespace pl::render
