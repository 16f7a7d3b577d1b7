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
