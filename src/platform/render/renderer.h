#pragma once
// The renderer the engine talks to: owns a backend, decodes textures and
// writes screenshots. Create it with a null backend for tests or a GL
// backend on a window or a headless context.

#include <memory>
#include <span>
#include <string>

#include "platform/render/backend.h"

namespace pl::render {

class GlContext;

/// Limits applied on a software rasteriser (Mesa llvmpipe, softpipe, SwiftShader).
struct SoftwareQuality {
  int samples = 1;            ///< MSAA samples
  int maxShadowMaps = 1;      ///< shadow maps per frame (the strongest shadow caster)
  bool softShadows = false;   ///< filtered shadow taps
  int maxLightsPerDraw = 4;   ///< lights shading one mesh
  int bloomDownscale = 4;     ///< the glow starts from a 1/N size image
  bool depthPrepass = true;   ///< opaque depths first, so each pixel is lit once
};

/// Quality settings of the GL backend.
struct GlOptions {
  int samples = 4;            ///< MSAA samples (1 = none)
  int shadowMapSize = 1024;   ///< texels per side of each shadow map
  int maxShadowMaps = 4;      ///< shadow-casting lights honoured per frame (≤ 4)
  int maxLightsPerDraw = 6;   ///< lights shading one mesh, the strongest at it (≤ 8)
  bool softShadows = true;    ///< 4 filtered taps per lookup instead of 1
  bool bloom = true;          ///< glow of bright pixels
  int bloomDownscale = 2;     ///< the glow starts from a 1/N size image (2 … 8)
  bool adaptToSoftware = true;///< on a software rasteriser, lower the settings to `software`
  /// The 3D scene is drawn at this fraction of the frame's width and height
  /// (0.25 … 1) and scaled up sharply; the interface stays at full size.
  float renderScale = 1;
  /// Measures the GL time of every pass (FrameStats::passMs); waits for the
  /// GPU at the end of each frame, so only for benchmarks.
  bool timePasses = false;
  /// Opaque meshes go through a depth-only pass first, so the lit shader runs
  /// once per visible pixel (pays where pixels are dear: software GL).
  bool depthPrepass = false;
  SoftwareQuality software;   ///< the limits used then
};

/// Backend that accepts everything and draws nothing; readPixels gives a
/// black frame of the right size.
std::unique_ptr<RenderBackend> createNullBackend(int width, int height);
/// GL 3.3 backend drawing with `context` (made current here; must outlive
/// the backend). Returns nullptr, with a log line, when GL set-up fails.
std::unique_ptr<RenderBackend> createGlBackend(GlContext& context, int width, int height,
                                               const GlOptions& options = {});

/// Front of the rendering module.
class Renderer {
 public:
  /// Takes ownership of the backend (must not be null).
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  /// Uploads a mesh; 0 for an empty mesh.
  MeshId createMesh(const MeshData& mesh);
  /// Frees a mesh.
  void destroyMesh(MeshId id) { backend_->destroyMesh(id); }
  /// Uploads an RGBA image as a colour texture.
  TextureId createTexture(const Image& image, bool srgb = true) { return backend_->createTexture(image, srgb); }
  /// Decodes image file bytes (PNG, JPEG, …); `name` only for the log. 0 on failure.
  TextureId loadTexture(std::span<const uint8_t> fileBytes, const std::string& name, bool srgb = true);
  /// Reads and decodes an image file; 0 (with a log line naming the file) on failure.
  TextureId loadTextureFile(const std::string& path, bool srgb = true);
  /// Frees a texture.
  void destroyTexture(TextureId id) { backend_->destroyTexture(id); }
  /// New frame size in pixels (call on window resize).
  void resize(int width, int height) { backend_->resize(width, height); }
  int width() const { return backend_->width(); }    ///< frame width, pixels
  int height() const { return backend_->height(); }  ///< frame height, pixels
  /// Draws one frame.
  void render(const RenderList& list) { backend_->render(list); }
  /// The last frame's pixels, rows from the top.
  bool readPixels(Image& out) { return backend_->readPixels(out); }
  /// Writes the last frame as a PNG file.
  bool screenshot(const std::string& path);
  /// Counters of the last frame.
  FrameStats stats() const { return backend_->stats(); }
  /// Waits until the frame is really drawn (benchmarks).
  void finish() { backend_->finish(); }
  /// The quality the next frames are drawn at (scene size, upscaling, lights).
  void setFrameQuality(const FrameQuality& quality) { backend_->setFrameQuality(quality); }
  FrameQuality frameQuality() const { return backend_->frameQuality(); }
  /// True when uploaded textures live on in the GPU (their CPU pixels may go).
  bool keepsTextures() const { return backend_->keepsTextures(); }
  /// The backend (for tests).
  RenderBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<RenderBackend> backend_;
};

}  // namespace pl::render
