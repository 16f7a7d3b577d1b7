// The GL 3.3 core backend. A frame: shadow maps of up to four lights, then
// every camera into one multisampled HDR target (opaque meshes front to
// back, LCD panels, then sprites, trails and particles), MSAA resolve,
// bloom (threshold, downsample chain, tent upsample), tone mapping into an
// 8-bit target that screenshots read and that is copied to the window.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/gl_context.h"
#include "platform/render/mip_chain.h"
#include "platform/render/renderer.h"

namespace pl::render {

namespace {

using gl::kMaxDrawLights;
using gl::kMaxLights;
using gl::kMaxShadows;

GLuint compileShader(GLenum type, const char* src, const char* name) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[4096];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    pl::log::error("render: shader ", name, " does not compile: ", buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint linkProgram(const char* vs, const char* fs, const char* name) {
  GLuint v = compileShader(GL_VERTEX_SHADER, vs, name), f = compileShader(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Detached, the shader objects (and the compiler's copy of their code) go now, not with the program.
  glDetachShader(p, v);
  glDetachShader(p, f);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[4096];
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    pl::log::error("render: program ", name, " does not link: ", buf);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

const void* offsetPtr(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// GL objects of one uploaded mesh and its bounding sphere in mesh space, which the culling code
// carries into world space with the item's matrix. A vao of 0 marks a freed slot.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Vec3 centre;
  float radius = 0;
};

// Vertex of the shared stream buffer. init() describes it to GL through sizeof and offsetof, so a
// new field order is followed there, but a changed component count has to be repeated in the
// attribute calls.
struct ColorVertex {
  Vec3 position;
  Color color;
  Vec2 uv;
};

// One draw of the dynamic (sprite, trail, particle) vertex stream.
struct Batch {
  GLint first;
  GLsizei count;
  GLuint texture;
  BlendMode blend;
};

// A point p is on the inner side when dot(n, p) + d is at least 0; with n at unit length that sum
// is a distance.
struct Plane {
  Vec3 n;
  float d;
};

// Frustum planes (pointing inwards) of a projection × view matrix.
std::array<Plane, 6> frustumPlanes(const Mat4& m) {
  auto row = [&](int r) { return Vec4{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // GL keeps a point when x, y and z lie between -w and w in clip space. Each bound becomes a sum
  // or difference of matrix rows: -w ≤ x turns into (row 3 + row 0) · p ≥ 0, the left plane.
  std::array<Vec4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  std::array<Plane, 6> out;
  for (size_t i = 0; i < 6; ++i) {
    float l = Vec3{p[i].x, p[i].y, p[i].z}.length();
    if (l < 1e-12f) l = 1;
    out[i] = {Vec3{p[i].x, p[i].y, p[i].z} / l, p[i].w / l};
  }
  return out;
}

bool sphereVisible(const std::array<Plane, 6>& planes, Vec3 c, float r) {
  for (const Plane& p : planes)
    if (dot(p.n, c) + p.d < -r) return false;
  return true;
}

// Length of the longest axis. Scaling a radius by it keeps the sphere around the mesh under uneven
// scale: axes of 1, 3 and 2 turn a radius of 0.5 into 1.5.
float maxScale(const Mat4& w) {
  auto len = [&](int c) { return Vec3{w.m[c][0], w.m[c][1], w.m[c][2]}.length(); };
  return std::max(len(0), std::max(len(1), len(2)));
}

Vec3 translationOf(const Mat4& w) { return {w.m[3][0], w.m[3][1], w.m[3][2]}; }
Vec3 axisOf(const Mat4& w, int c) { return {w.m[c][0], w.m[c][1], w.m[c][2]}; }

// GL names and size of one offscreen target. `color` is a texture except in a multisampled scene_,
// where it is a renderbuffer. A name of 0 means nothing is there, and GL's delete calls ignore it.
struct RenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

// Owns the renderer's GL objects and draws frames from a RenderList. init() has to return true
// before frames are drawn. Ids are slot + 1, so 0 stays free for "none", and freed slots are
// reused. render() has selectLights fill the light and shadow slots first; the shadow and mesh
// passes depend on them and can't run alone.
class GlBackend final : public RenderBackend {
 public:
  GlBackend(GlContext& ctx, const GlOptions& o) : context_(ctx), options_(o) {}
  ~GlBackend() override;
  bool init(int width, int height);

  MeshId createMesh(const MeshData& mesh) override;
  void destroyMesh(MeshId id) override;
  TextureId createTexture(const Image& image, bool srgb) override;
  void destroyTexture(TextureId id) override;
  void resize(int width, int height) override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  void setFrameQuality(const FrameQuality& quality) override;
  bool keepsTextures() const override { return true; }
  FrameQuality frameQuality() const override { return {scale_, sharpen_, maxLights_, bloomOn_, shadowsOn_}; }
  void render(const RenderList& list) override;
  bool readPixels(Image& out) override;
  FrameStats stats() const override { return stats_; }
  void finish() override { glFinish(); }

 private:
  // init() fills this struct with one positional list, so the names here must keep the order of
  // the lookups there; swapping two would send values to the wrong uniforms without an error.
  struct LitUniforms {
    GLint model, viewProj, normalMat, uvST, baseColor, emission, metallic, roughness, reflection, receiveShadows,
        baseTex, cameraPos, lightPos, lightDir, lightColor, lightSpot, drawLightCount, drawLights, shadowMat,
        shadowParam, shadowMap, ambient, sky, horizon, ground;
  };

  void applySoftwareDefaults();
  /// Makes the frame's render targets; false (logged) when GL cannot.
  bool createTargets();
  bool targetsComplete();
  void destroyTargets();
  GLuint textureHandle(TextureId id, GLuint fallback) const;
  void selectLights(const RenderList& list);
  void renderShadows(const RenderList& list);
  void renderCamera(const RenderList& list, const CameraView& cam);
  void drawOpaque(const RenderList& list, const CameraView& cam, const Mat4& viewProj, Vec3 camPos);
  void drawDotDisplays(const RenderList& list, const CameraView& cam, const Mat4& viewProj);
  void uploadDynamicVertices();
  void drawTransparent(const RenderList& list, const CameraView& cam, const Mat4& viewProj, Vec3 camPos);
  void postProcess(const Environment& env);
  void drawOverlay(const RenderList& list);
  // No vertex attributes are used, but the core profile still wants a vertex array bound for a
  // draw; emptyVao_ serves for that.
  void drawFullscreen() { glBindVertexArray(emptyVao_); glDrawArrays(GL_TRIANGLES, 0, 3); ++stats_.drawCalls; }
  void pushQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, Rect uv);

  GlContext& context_;
  GlOptions options_;
  int width_ = 0, height_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;  // the 3D scene's targets: the frame at scale_
  float scale_ = 1;
  bool sharpen_ = true;
  int maxLights_ = 0;  // lights per mesh when lowered by the frame quality
  bool bloomOn_ = true, shadowsOn_ = true;
  int maxFrame_ = 16384;  // largest frame side GL draws
  int samples_ = 1;
  FrameStats stats_;

  GLuint litProgram_ = 0, shadowProgram_ = 0, colorProgram_ = 0, dotProgram_ = 0;
  GLuint downProgram_ = 0, upProgram_ = 0, compositeProgram_ = 0;
  LitUniforms lit_{};
  GLint shadowMvp_ = -1, colorViewProj_ = -1, colorTex_ = -1, colorAdditive_ = -1;
  GLint dotViewProj_ = -1, dotTex_ = -1, dotGrid_ = -1, dotOn_ = -1, dotOff_ = -1, dotBack_ = -1, dotRadius_ = -1;
  GLint downSrc_ = -1, downTexel_ = -1, downThreshold_ = -1, upSrc_ = -1, upTexel_ = -1, upScale_ = -1;
  GLint compScene_ = -1, compBloom_ = -1, compBloomIntensity_ = -1, compExposure_ = -1;
  GLuint upscaleProgram_ = 0, depthProgram_ = 0;
  GLint depthModel_ = -1, depthViewProj_ = -1;
  void depthPrepass(const RenderList& list, const Mat4& viewProj);
  GLint upscaleSrc_ = -1, upscaleTexel_ = -1, upscaleSharpen_ = -1;
  RenderTarget ldrScene_;  // the tone-mapped scene at its own size, when smaller than the frame
  bool scaled() const { return sceneWidth_ != width_ || sceneHeight_ != height_; }

  std::vector<GpuMesh> meshes_;        // id − 1
  std::vector<uint32_t> freeMeshes_;
  std::vector<GLuint> textures_;       // id − 1
  std::vector<uint32_t> freeTextures_;
  GLuint whiteTex_ = 0, spotTex_ = 0, ribbonTex_ = 0;

  RenderTarget scene_;     // multisampled HDR colour + depth
  RenderTarget resolved_;  // single-sample HDR colour
  RenderTarget ldr_;       // tone-mapped 8-bit colour (offscreen; a window's picture goes to its own buffer)
  // The framebuffer the finished picture goes to: the window's, or ldr_.
  GLuint pictureFbo() const { return context_.hasWindow() ? 0 : ldr_.fbo; }
  std::vector<RenderTarget> bloom_;
  GLuint shadowTex_ = 0, shadowFbo_ = 0;
  GLuint passQueries_[6] = {0, 0, 0, 0, 0, 0};  // GlOptions::timePasses
  // The pass whose query is running, -1 when none is.
  int timedPass_ = -1;
  void beginPass(int pass);
  void endPasses();
  GLuint emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0;
  // Bytes allocated for dynVbo_, which can be more than the last upload used.
  size_t dynCapacity_ = 0;
  GLuint dotTexture_ = 0;

  // Per-frame scratch, reused so a steady scene allocates nothing.
  std::vector<const LightSource*> lights_;   // selected lights, index = shader slot
  // Shadow map layer of the light at the same index in lights_, or -1 for a light without a map.
  std::array<int, kMaxLights> shadowSlot_{};
  std::array<Mat4, kMaxShadows> shadowMats_{};
  std::array<Vec4, kMaxShadows> shadowParams_{};
  int shadowCount_ = 0;
  std::vector<std::pair<float, uint32_t>> order_;
  std::vector<ColorVertex> verts_;
  std::vector<Batch> batches_;
  std::vector<std::pair<float, uint32_t>> spriteOrder_;
  std::vector<CameraView> cameras_;
  std::vector<std::pair<float, int>> lightScore_;
};

// GL names can be deleted only while their context is current. Names still 0, as after an init()
// that stopped early, are ignored by GL, so a half-built backend can be destroyed too.
GlBackend::~GlBackend() {
  context_.makeCurrent();
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (GLuint t : textures_) glDeleteTextures(1, &t);
  GLuint own[] = {whiteTex_, spotTex_, ribbonTex_, shadowTex_, dotTexture_};
  glDeleteTextures(5, own);
  glDeleteFramebuffers(1, &shadowFbo_);
  destroyTargets();
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &dynVao_);
  glDeleteBuffers(1, &dynVbo_);
  for (GLuint p : {litProgram_, shadowProgram_, colorProgram_, dotProgram_, downProgram_, upProgram_, compositeProgram_,
                   upscaleProgram_, depthProgram_})
    glDeleteProgram(p);
}

// Uploads one level of a texture from rows given top first: GL wants the
// bottom row first (v = 0 is the bottom of the picture), so the rows go up
// flipped in bands through a small buffer rather than as a flipped copy of
// the whole picture.
void uploadLevelFlipped(int level, int w, int h, const uint8_t* rowsFromTop, std::vector<uint8_t>& band) {
  // Bands bound the extra memory. At h = 100 the first one sends picture rows 99 to 36 to GL rows
  // 0 to 63, and the second sends rows 35 to 0 to GL rows 64 to 99.
  constexpr int kBandRows = 64;
  const size_t row = static_cast<size_t>(w) * 4;
  band.resize(row * static_cast<size_t>(std::min(h, kBandRows)));
  for (int y0 = 0; y0 < h; y0 += kBandRows) {
    const int rows = std::min(kBandRows, h - y0);
    // GL rows y0 … y0 + rows - 1 counted from the bottom are picture rows h - 1 - y from the top.
    for (int i = 0; i < rows; ++i)
      std::memcpy(&band[static_cast<size_t>(i) * row], rowsFromTop + static_cast<size_t>(h - 1 - (y0 + i)) * row, row);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, y0, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
  }
}

// A texture from RGBA8 rows given top first, with its mip levels built here
// rather than by glGenerateMipmap (see mip_chain.h). All levels are allocated
// at once (glTexStorage2D): levels specified one by one are kept apart by
// the driver and copied into one block at first use, twice the memory.
GLuint makeTexture(int w, int h, const uint8_t* rowsFromTop, bool srgb, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  const GLenum format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  const int levels = mipmaps ? mipLevelCount(w, h) : 1;
  // glTexStorage2D is core from GL 4.2 and needs the extension below that. Without either, the
  // loop allocates the levels one by one.
  const bool storage = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  std::vector<uint8_t> band, level, next;
  const uint8_t* src = rowsFromTop;
  for (int i = 0; i < levels; ++i) {
    if (i > 0) {
      // A level is made from the one before. `src` may point into `level`, so the result goes into
      // `next` and the two are swapped afterwards; writing in place would overwrite pixels still
      // to be read.
      halveMipLevel(src, w, h, srgb, next);
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      level.swap(next);
      src = level.data();
    } else if (storage) {
      glTexStorage2D(GL_TEXTURE_2D, levels, format, w, h);
    }
    if (!storage) glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(format), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    uploadLevelFlipped(i, w, h, src, band);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

// Builds what lives as long as the backend, then the targets that depend on the frame size. The
// software limits have to come first: the shadow count is compiled into the lit shader, and the
// sample count and the number of map layers are read further down. Returns false when the context,
// GL version, a program, the frame size or the targets fail.
bool GlBackend::init(int width, int height) {
  if (!context_.makeCurrent()) {
    pl::log::error("render: cannot make the GL context current");
    return false;
  }
  if (epoxy_gl_version() < 33) {
    pl::log::error("render: OpenGL 3.3 is needed, the driver gives ", epoxy_gl_version() / 10, ".",
                   epoxy_gl_version() % 10);
    return false;
  }
  applySoftwareDefaults();
  // The lit program is built for the shadow settings: maps looked up and taps per lookup.
  std::string litFragment = gl::kLitFragment;
  // GLSL wants #version ahead of other code, so the defines go in right after the first line.
  const size_t afterVersion = litFragment.find('\n') + 1;
  litFragment.insert(afterVersion, "#define SHADOW_MAPS " +
                                       std::to_string(std::clamp(options_.maxShadowMaps, 0, kMaxShadows)) +
                                       "\n#define SOFT_SHADOWS " + (options_.softShadows ? "1" : "0") + "\n");
  litProgram_ = linkProgram(gl::kLitVertex, litFragment.c_str(), "lit");
  shadowProgram_ = linkProgram(gl::kShadowVertex, gl::kShadowFragment, "shadow");
  colorProgram_ = linkProgram(gl::kColorVertex, gl::kColorFragment, "color");
  dotProgram_ = linkProgram(gl::kDotVertex, gl::kDotFragment, "dot matrix");
  downProgram_ = linkProgram(gl::kFullscreenVertex, gl::kDownsampleFragment, "downsample");
  upProgram_ = linkProgram(gl::kFullscreenVertex, gl::kUpsampleFragment, "upsample");
  compositeProgram_ = linkProgram(gl::kFullscreenVertex, gl::kCompositeFragment, "composite");
  upscaleProgram_ = linkProgram(gl::kFullscreenVertex, gl::kUpscaleFragment, "upscale");
  depthProgram_ = linkProgram(gl::kDepthVertex, gl::kShadowFragment, "depth");
  if (!litProgram_ || !shadowProgram_ || !colorProgram_ || !dotProgram_ || !downProgram_ || !upProgram_ ||
      !compositeProgram_ || !upscaleProgram_ || !depthProgram_)
    return false;
  auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  GLuint p = litProgram_;
  lit_ = {u(p, "uModel"), u(p, "uViewProj"), u(p, "uNormalMat"), u(p, "uUvST"), u(p, "uBaseColor"),
          u(p, "uEmission"), u(p, "uMetallic"), u(p, "uRoughness"), u(p, "uReflection"), u(p, "uReceiveShadows"),
          u(p, "uBaseTex"), u(p, "uCameraPos"), u(p, "uLightPos"), u(p, "uLightDir"), u(p, "uLightColor"),
          u(p, "uLightSpot"), u(p, "uDrawLightCount"), u(p, "uDrawLights"), u(p, "uShadowMat"),
          u(p, "uShadowParam"), u(p, "uShadowMap"), u(p, "uAmbient"), u(p, "uSky"), u(p, "uHorizon"),
          u(p, "uGround")};
  shadowMvp_ = u(shadowProgram_, "uMvp");
  colorViewProj_ = u(colorProgram_, "uViewProj");
  colorTex_ = u(colorProgram_, "uTex");
  colorAdditive_ = u(colorProgram_, "uAdditive");
  dotViewProj_ = u(dotProgram_, "uViewProj");
  dotTex_ = u(dotProgram_, "uDots");
  dotGrid_ = u(dotProgram_, "uGrid");
  dotOn_ = u(dotProgram_, "uOn");
  dotOff_ = u(dotProgram_, "uOff");
  dotBack_ = u(dotProgram_, "uBack");
  dotRadius_ = u(dotProgram_, "uRadius");
  downSrc_ = u(downProgram_, "uSrc");
  downTexel_ = u(downProgram_, "uTexel");
  downThreshold_ = u(downProgram_, "uThreshold");
  upSrc_ = u(upProgram_, "uSrc");
  upTexel_ = u(upProgram_, "uTexel");
  upScale_ = u(upProgram_, "uScale");
  compScene_ = u(compositeProgram_, "uScene");
  compBloom_ = u(compositeProgram_, "uBloom");
  compBloomIntensity_ = u(compositeProgram_, "uBloomIntensity");
  compExposure_ = u(compositeProgram_, "uExposure");
  depthModel_ = u(depthProgram_, "uModel");
  depthViewProj_ = u(depthProgram_, "uViewProj");
  upscaleSrc_ = u(upscaleProgram_, "uSrc");
  upscaleTexel_ = u(upscaleProgram_, "uTexel");
  upscaleSharpen_ = u(upscaleProgram_, "uSharpen");

  // Built-in textures: white, a soft round spot (particles) and a ribbon
  // profile that fades towards both edges (trails).
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTex_ = makeTexture(1, 1, white, false, false);
  std::vector<uint8_t> spot(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1, dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1;
      // Alpha is a Gaussian times a cone. The cone brings it to 0 at radius 1, so the quad's
      // square outline can't show; the Gaussian alone would still be about 0.018 there.
      float a = std::exp(-(dx * dx + dy * dy) * 4.0f) * clamp01(1 - std::sqrt(dx * dx + dy * dy));
      uint8_t* px = &spot[static_cast<size_t>((y * 64 + x) * 4)];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  spotTex_ = makeTexture(64, 64, spot.data(), false, true);
  std::vector<uint8_t> ribbon(32 * 4);
  for (int y = 0; y < 32; ++y) {
    float v = (static_cast<float>(y) + 0.5f) / 32.0f;
    float a = std::pow(std::sin(v * kPi), 1.5f);
    ribbon[static_cast<size_t>(y * 4)] = ribbon[static_cast<size_t>(y * 4 + 1)] = ribbon[static_cast<size_t>(y * 4 + 2)] = 255;
    ribbon[static_cast<size_t>(y * 4 + 3)] = static_cast<uint8_t>(std::lround(a * 255));
  }
  ribbonTex_ = makeTexture(1, 32, ribbon.data(), false, false);
  glBindTexture(GL_TEXTURE_2D, ribbonTex_);
  // makeTexture sets repeat, which would filter one edge of the ribbon with the opposite one.
  // Across the strip, v has to stop at the edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenTextures(1, &dotTexture_);
  glBindTexture(GL_TEXTURE_2D, dotTexture_);
  // GL's default minifying filter needs mip levels, which this texture has none of. Nearest also
  // keeps neighbouring dots from mixing. Size and content come from drawDotDisplays.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Shadow maps: one depth texture array, a layer per shadow slot.
  int sm = std::max(64, options_.shadowMapSize);
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTex_);
  // One layer per shadow map in use (software GL: one), not all four.
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, sm, sm, std::clamp(options_.maxShadowMaps, 1, kMaxShadows), 0,
               GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // With the comparison mode set below, linear filtering lets GL blend the results of neighbouring
  // depth tests rather than the depths.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  // The vertex array remembers the buffer by its name, so uploadDynamicVertices can enlarge
  // dynVbo_ without repeating this setup.
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), offsetPtr(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), offsetPtr(offsetof(ColorVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), offsetPtr(offsetof(ColorVertex, uv)));
  glBindVertexArray(0);

  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(options_.samples, 1, std::max(1, static_cast<int>(maxSamples)));
  lights_.reserve(kMaxLights);
  verts_.reserve(4096);
  GLint maxTexture = 0, maxRenderbuffer = 0, maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  // The frame passes through textures, renderbuffers and the viewport, so its sides have to fit
  // the smallest of these limits.
  maxFrame_ = std::max(1, std::min({static_cast<int>(maxTexture), static_cast<int>(maxRenderbuffer),
                                    static_cast<int>(maxViewport[0]), static_cast<int>(maxViewport[1])}));
  if (width > maxFrame_ || height > maxFrame_) {
    pl::log::error("render: a frame of ", width, " x ", height, " pixels is more than this GL can draw (at most ",
                   maxFrame_, " x ", maxFrame_, "); choose a smaller --windowed size");
    return false;
  }
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  // A NaN or infinite option falls back to full size; clamp alone would let NaN through.
  scale_ = std::clamp(std::isfinite(options_.renderScale) ? options_.renderScale : 1.0f, 0.25f, 1.0f);
  return createTargets();
}

namespace {
const char* framebufferStatusName(GLenum status) {
  switch (status) {
    case GL_FRAMEBUFFER_UNDEFINED: return "no framebuffer";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "an attachment could not be made";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "no image attached";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "this combination of formats is not supported by the driver";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "the sample counts differ";
    default: return "incomplete";
  }
}
}  // namespace

bool GlBackend::targetsComplete() {
  const GLenum error = glGetError();
  GLenum status = GL_FRAMEBUFFER_COMPLETE;
  for (GLuint fbo : {scene_.fbo, resolved_.fbo, pictureFbo()}) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Keeps the first failing status, which a later complete framebuffer would otherwise hide.
    if (status == GL_FRAMEBUFFER_COMPLETE) status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  if (status == GL_FRAMEBUFFER_COMPLETE && error == GL_NO_ERROR) return true;
  // An estimate for the message: 1920 x 1080 at 4 samples gives 2,073,600 · 60 bytes, about 118
  // MB.
  const double megabytes = static_cast<double>(width_) * height_ * (samples_ * 12.0 + 12.0) / (1 << 20);
  if (error == GL_OUT_OF_MEMORY) {
    pl::log::error("render: not enough graphics memory for the ", width_, " x ", height_, " frame (about ",
                   static_cast<int>(megabytes), " MB); choose a smaller --windowed size");
  } else {
    pl::log::error("render: the offscreen frame of ", width_, " x ", height_, " pixels cannot be made: ",
                   status != GL_FRAMEBUFFER_COMPLETE ? framebufferStatusName(status) : "the driver refused it",
                   " (GL status 0x", std::hex, status != GL_FRAMEBUFFER_COMPLETE ? status : error, std::dec,
                   "); a smaller --windowed size may work");
  }
  return false;
}

// Lowers the options when the renderer's name shows a CPU rasteriser. The settings move one way
// only, through min, max, `and` or `or`, so a choice already below the software limit is kept: 1
// sample asked for with a limit of 4 stays 1.
void GlBackend::applySoftwareDefaults() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  const bool software = renderer.find("llvmpipe") != std::string::npos ||
                        renderer.find("softpipe") != std::string::npos ||
                        renderer.find("SwiftShader") != std::string::npos;
  if (!software || !options_.adaptToSoftware) return;
  // Every pixel is shaded on the CPU: fill rate is the whole cost. No MSAA
  // (2.5× the frame time), one shadow map with single taps, fewer lights per
  // mesh and the glow from a quarter-size image.
  const SoftwareQuality& q = options_.software;
  options_.samples = std::min(options_.samples, q.samples);
  options_.maxShadowMaps = std::min(options_.maxShadowMaps, q.maxShadowMaps);
  options_.softShadows = options_.softShadows && q.softShadows;
  options_.maxLightsPerDraw = std::min(options_.maxLightsPerDraw, q.maxLightsPerDraw);
  options_.bloomDownscale = std::max(options_.bloomDownscale, q.bloomDownscale);
  options_.depthPrepass = options_.depthPrepass || q.depthPrepass;
  pl::log::info("render: software GL (", renderer, "): MSAA ", options_.samples, "x, ", options_.maxShadowMaps,
                " shadow map(s), ", options_.maxLightsPerDraw, " lights per mesh, glow at 1/",
                options_.bloomDownscale, " size");
}

namespace {
constexpr GLenum kHdrFormat = GL_R11F_G11F_B10F;
}  // namespace

// Makes the targets from width_, height_, scale_ and samples_. It overwrites the names held in the
// members without freeing them, so a rebuild has to call destroyTargets() first. On failure, what
// was made stays in the members for the caller to free.
bool GlBackend::createTargets() {
  auto colorTexture = [](RenderTarget& t, int w, int h, GLenum fmt) {
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    const GLenum format = fmt == GL_R11F_G11F_B10F ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, fmt, w, h, 0, format, fmt == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_HALF_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  };
  // Rounded, with at least one pixel: a 1366 x 768 frame at scale 0.5 gives a 683 x 384 scene.
  sceneWidth_ = std::max(1, static_cast<int>(std::lround(width_ * scale_)));
  sceneHeight_ = std::max(1, static_cast<int>(std::lround(height_ * scale_)));
  // Linear HDR colour needs no alpha: 11/11/10-bit floats take half the
  // memory (and bandwidth) of 16-bit RGBA.
  colorTexture(resolved_, sceneWidth_, sceneHeight_, kHdrFormat);
  // The scene target: multisampled renderbuffers resolved into `resolved_`,
  // or, without MSAA, `resolved_` itself (no resolve copy).
  scene_.width = sceneWidth_;
  scene_.height = sceneHeight_;
  glGenFramebuffers(1, &scene_.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  if (samples_ > 1) {
    glGenRenderbuffers(1, &scene_.color);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, kHdrFormat, sceneWidth_, sceneHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_.color);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolved_.color, 0);
  }
  glGenRenderbuffers(1, &scene_.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, scene_.depth);
  // Zero samples means plain storage. Colour and depth need equal sample counts or the framebuffer
  // is incomplete, so without MSAA the depth has to match the single-sample texture.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0, GL_DEPTH_COMPONENT24, sceneWidth_,
                                   sceneHeight_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);

  // With a window the picture goes to its own buffer, so ldr_ isn't made. ldrScene_ is needed only
  // while scene and frame differ in size.
  if (!context_.hasWindow()) colorTexture(ldr_, width_, height_, GL_RGBA8);
  if (scaled()) colorTexture(ldrScene_, sceneWidth_, sceneHeight_, GL_RGBA8);
  bloom_.clear();
  const int down = std::clamp(options_.bloomDownscale, 2, 8);
  int w = sceneWidth_ / down, h = sceneHeight_ / down;
  // At most five levels, ending before a side drops below 4 pixels: 1920 x 1080 with divisor 2
  // gives 960 x 540, 480 x 270, 240 x 135, 120 x 67 and 60 x 33. A tiny scene can give none, and
  // postProcess then skips the glow.
  for (int i = 0; i < 5 && w >= 4 && h >= 4; ++i) {
    RenderTarget t;
    colorTexture(t, w, h, kHdrFormat);
    bloom_.push_back(t);
    w /= 2;
    h /= 2;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  return targetsComplete();
}

// Frees the targets and zeroes their names, so a repeated call deletes nothing twice. The context
// has to be current.
void GlBackend::destroyTargets() {
  glDeleteFramebuffers(1, &scene_.fbo);
  glDeleteRenderbuffers(1, &scene_.color);
  glDeleteRenderbuffers(1, &scene_.depth);
  for (RenderTarget* t : {&resolved_, &ldr_, &ldrScene_}) {
    glDeleteFramebuffers(1, &t->fbo);
    glDeleteTextures(1, &t->color);
  }
  for (RenderTarget& t : bloom_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
  }
  bloom_.clear();
  scene_ = resolved_ = ldr_ = ldrScene_ = {};
}

void GlBackend::resize(int w, int h) {
  // A window larger than GL can draw gets the largest frame, stretched.
  if (w > maxFrame_ || h > maxFrame_)
    pl::log::warn("render: the window's ", w, " x ", h, " pixels are more than this GL can draw; drawing at most ",
                  maxFrame_, " x ", maxFrame_);
  w = std::clamp(w, 1, maxFrame_);
  h = std::clamp(h, 1, maxFrame_);
  if (w == width_ && h == height_) return;
  context_.makeCurrent();
  // The old targets go before the new ones are made, so graphics memory never has to hold both
  // sets. The price is that a failed attempt has to build the old size anew.
  destroyTargets();
  const int oldWidth = width_, oldHeight = height_;
  width_ = w;
  height_ = h;
  if (createTargets()) return;
  // Keep drawing at the old size rather than into a broken frame.
  destroyTargets();
  width_ = oldWidth;
  height_ = oldHeight;
  createTargets();
}

// Four of the settings are plain values that the next frame reads; a changed scale also rebuilds
// the targets, whose size depends on it. As in resize(), a failed rebuild goes back to the old
// value, and frameQuality() then reports that scale, not the one asked for.
void GlBackend::setFrameQuality(const FrameQuality& q) {
  sharpen_ = q.sharpen;
  maxLights_ = std::max(0, q.maxLights);
  bloomOn_ = q.bloom;
  shadowsOn_ = q.shadows;
  const float scale = std::clamp(std::isfinite(q.scale) ? q.scale : 1.0f, 0.25f, 1.0f);
  if (scale == scale_) return;
  context_.makeCurrent();
  destroyTargets();
  const float old = scale_;
  scale_ = scale;
  if (createTargets()) return;
  destroyTargets();
  scale_ = old;
  createTargets();
}

// Uploads the mesh into a new vertex array and stores the bounding sphere for culling. A mesh
// without vertices or indices gets the empty id, which the draw loops pass over.
MeshId GlBackend::createMesh(const MeshData& mesh) {
  if (mesh.vertices.empty() || mesh.indices.empty()) return {};
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetPtr(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetPtr(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetPtr(offsetof(Vertex, uv)));
  // The element buffer binding belongs to the bound vertex array. It has to be made before
  // glBindVertexArray(0), and a later draw then needs to bind nothing but the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  MeshData bounds;
  Vec3 lo = mesh.boundsMin, hi = mesh.boundsMax;
  // Two zero corners are taken as bounds not yet computed. The mesh is const, so they are worked
  // out on a copy of its vertices.
  if (lo == Vec3{} && hi == Vec3{}) {
    bounds.vertices = mesh.vertices;
    bounds.computeBounds();
    lo = bounds.boundsMin;
    hi = bounds.boundsMax;
  }
  // The sphere around the box: corners (-1, -1, -1) and (1, 1, 1) give centre 0 and a radius of
  // about 1.73.
  g.centre = (lo + hi) * 0.5f;
  g.radius = (hi - lo).length() * 0.5f;
  // Freed slots are filled first and nothing moves, so other ids stay valid. An id kept after
  // destroyMesh can come to name a different mesh.
  if (!freeMeshes_.empty()) {
    uint32_t slot = freeMeshes_.back();
    freeMeshes_.pop_back();
    meshes_[slot] = g;
    return {slot + 1};
  }
  meshes_.push_back(g);
  return {static_cast<uint32_t>(meshes_.size())};
}

void GlBackend::destroyMesh(MeshId id) {
  // The vao test catches an id freed twice; without it the slot would enter freeMeshes_ twice and
  // two later meshes would share one id.
  if (!id || id.value > meshes_.size() || meshes_[id.value - 1].vao == 0) return;
  GpuMesh& m = meshes_[id.value - 1];
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  m = {};
  freeMeshes_.push_back(id.value - 1);
}

TextureId GlBackend::createTexture(const Image& image, bool srgb) {
  if (!image.valid()) return {};
  // Images come with rows from the top (makeTexture puts the bottom row first).
  GLuint t = makeTexture(image.width, image.height, image.pixels.data(), srgb, true);
  // Acts on the new texture because makeTexture leaves it bound.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, 4.0f);
  if (!freeTextures_.empty()) {
    uint32_t slot = freeTextures_.back();
    freeTextures_.pop_back();
    textures_[slot] = t;
    return {slot + 1};
  }
  textures_.push_back(t);
  return {static_cast<uint32_t>(textures_.size())};
}

void GlBackend::destroyTexture(TextureId id) {
  // As in destroyMesh, a zeroed name marks a free slot and stops a second free; textureHandle
  // reads it as missing.
  if (!id || id.value > textures_.size() || textures_[id.value - 1] == 0) return;
  glDeleteTextures(1, &textures_[id.value - 1]);
  textures_[id.value - 1] = 0;
  freeTextures_.push_back(id.value - 1);
}

// An empty, out-of-range or freed id gives the caller's fallback texture, so an item without a
// texture of its own is still drawn.
GLuint GlBackend::textureHandle(TextureId id, GLuint fallback) const {
  if (!id || id.value > textures_.size() || textures_[id.value - 1] == 0) return fallback;
  return textures_[id.value - 1];
}

// Enabled lights in shader slots: directional and shadow-casting first, then
// the brightest; at most kMaxLights.
void GlBackend::selectLights(const RenderList& list) {
  lightScore_.clear();
  for (size_t i = 0; i < list.lights.size(); ++i) {
    const LightSource& l = list.lights[i];
    if (!l.enabled || l.intensity <= 0) continue;
    // Range raises the score: a white light of intensity 2 and range 9 scores 2 · 1 · 10 = 20. The
    // bonuses below dwarf such values, which puts directional lights first and shadow casters
    // next.
    float score = l.intensity * std::max(l.color.r, std::max(l.color.g, l.color.b)) * (1 + l.range);
    if (l.type == LightType::Directional) score += 1e8f;
    if (l.castShadows && l.type != LightType::Point) score += 1e6f;
    // Negated so that the ascending sort puts the highest score first; equal scores fall back to
    // list order, which keeps the slots steady between frames.
    lightScore_.push_back({-score, static_cast<int>(i)});
  }
  std::sort(lightScore_.begin(), lightScore_.end());
  lights_.clear();
  shadowCount_ = 0;
  for (const auto& [score, i] : lightScore_) {
    if (lights_.size() >= static_cast<size_t>(kMaxLights)) break;
    const LightSource& l = list.lights[static_cast<size_t>(i)];
    int slot = -1;
    // Map layers are given out in score order until they run out. A caster that comes too late
    // still lights the scene, with slot -1 and no shadow. Point lights get no layer, since a layer
    // holds a single view.
    if (shadowsOn_ && l.castShadows && l.type != LightType::Point &&
        shadowCount_ < std::min(options_.maxShadowMaps, kMaxShadows))
      slot = shadowCount_++;
    shadowSlot_[lights_.size()] = slot;
    // A pointer into the caller's list, good for this frame; the next frame refills lights_.
    lights_.push_back(&l);
  }
  stats_.lightsUsed = static_cast<uint32_t>(lights_.size());
}

// Renders a depth layer for each light that holds a slot and leaves its matrix and parameters in
// shadowMats_ and shadowParams_, where drawOpaque picks them up. selectLights must have run for
// the same list.
void GlBackend::renderShadows(const RenderList& list) {
  if (shadowCount_ == 0) return;
  // Bounds of everything that casts or receives: the directional light's
  // box covers all of it.
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const DrawItem& d : list.draws) {
    if (!d.mesh || d.mesh.value > meshes_.size() || meshes_[d.mesh.value - 1].vao == 0) continue;
    const GpuMesh& m = meshes_[d.mesh.value - 1];
    Vec3 c = d.world.transformPoint(m.centre);
    float r = m.radius * maxScale(d.world);
    lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r), std::min(lo.z, c.z - r)};
    hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r), std::max(hi.z, c.z + r)};
  }
  // The start values are still in place when no mesh was counted, so there is nothing to draw.
  if (lo.x > hi.x) return;
  const Vec3 sceneCentre = (lo + hi) * 0.5f;
  const float sceneRadius = std::max((hi - lo).length() * 0.5f, 0.01f);
  const int size = std::max(64, options_.shadowMapSize);

  glUseProgram(shadowProgram_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Both faces are drawn, so open surfaces and mirrored meshes cast a shadow whichever way they
  // face the light.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the light, more on steep surfaces, so that a lit
  // surface doesn't shadow itself through rounding.
  glPolygonOffset(1.5f, 3.0f);
  glDisable(GL_BLEND);
  for (size_t li = 0; li < lights_.size(); ++li) {
    int slot = shadowSlot_[li];
    if (slot < 0) continue;
    const LightSource& l = *lights_[li];
    Vec3 dir = l.direction.normalized();
    if (dir.sqrLength() == 0) dir = {0, -1, 0};
    // The up hint must not be parallel to the view direction, so a light pointing nearly straight
    // up or down uses forward instead.
    Quat rot = Quat::lookRotation(dir, std::fabs(dir.y) > 0.95f ? Vec3::forward() : Vec3::up());
    Mat4 viewProj;
    float texelWorld;
    if (l.type == LightType::Directional) {
      // The eye sits two radii before the centre, so the scene's sphere spans depths of 1 to 3
      // radii, and the clip range of 0.5 to 3.5 leaves a margin at both ends. With radius 10 that
      // is near 5 and far 35.
      Vec3 eye = sceneCentre - dir * (sceneRadius * 2);
      viewProj = Mat4::orthographic(-sceneRadius, sceneRadius, -sceneRadius, sceneRadius, sceneRadius * 0.5f,
                                    sceneRadius * 3.5f) *
                 Mat4::view(eye, rot);
      texelWorld = 2 * sceneRadius / static_cast<float>(size);
    } else {
      // Near follows the range (10 gives 0.05) to keep depth precision, with a floor for short
      // ranges. Far is at least twice near, so even a range of 0 gives a valid projection.
      float nearZ = std::max(0.01f, l.range * 0.005f);
      float angle = std::clamp(l.spotAngle, 1.0f, 170.0f);
      viewProj = Mat4::perspective(angle, 1, nearZ, std::max(l.range, nearZ * 2)) * Mat4::view(l.position, rot);
      // World size of a texel halfway along the light's reach, which is capped by the scene's
      // diameter: 90 degrees, range 10 and a 1024 map in a larger scene give 2 · 1 · 5 / 1024,
      // about 0.01.
      texelWorld = 2 * std::tan(angle * 0.5f * kDegToRad) * std::min(l.range, sceneRadius * 2) * 0.5f /
                   static_cast<float>(size);
    }
    shadowMats_[static_cast<size_t>(slot)] = viewProj;
    shadowParams_[static_cast<size_t>(slot)] = {clamp01(l.shadowStrength), texelWorld * 1.5f,
                                                1.0f / static_cast<float>(size), 0.0005f};
    // Layer `slot` becomes the depth attachment. There is no colour image, so colour drawing and
    // reading are switched off; a draw buffer without an image would make the framebuffer
    // incomplete.
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowTex_, 0, slot);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glClear(GL_DEPTH_BUFFER_BIT);
    auto planes = frustumPlanes(viewProj);
    for (const DrawItem& d : list.draws) {
      if (!d.castShadows || !d.mesh || d.mesh.value > meshes_.size()) continue;
      if (d.material && d.material->blend != BlendMode::Opaque) continue;
      const GpuMesh& m = meshes_[d.mesh.value - 1];
      if (m.vao == 0) continue;
      // Culled against the light's frustum, not a camera's: a caster out of the camera's sight can
      // still throw its shadow into view.
      if (!sphereVisible(planes, d.world.transformPoint(m.centre), m.radius * maxScale(d.world))) continue;
      Mat4 mvp = viewProj * d.world;
      glUniformMatrix4fv(shadowMvp_, 1, GL_FALSE, mvp.data());
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
    ++stats_.shadowMaps;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
}

// With timePasses, each pass of the frame runs inside a GL time query.
void GlBackend::beginPass(int pass) {
  // Does nothing unless timing is on. GL allows one GL_TIME_ELAPSED query at a time, so starting a
  // pass has to end the one before.
  if (!options_.timePasses) return;
  if (!passQueries_[0]) glGenQueries(6, passQueries_);
  // A software rasteriser draws when its queue is flushed: finish each pass
  // inside its own query.
  if (timedPass_ >= 0) {
    glFinish();
    glEndQuery(GL_TIME_ELAPSED);
  }
  glBeginQuery(GL_TIME_ELAPSED, passQueries_[pass]);
  timedPass_ = pass;
}

void GlBackend::endPasses() {
  if (timedPass_ < 0) return;
  glFinish();
  glEndQuery(GL_TIME_ELAPSED);
  for (int i = 0; i <= timedPass_; ++i) {
    GLuint64 ns = 0;
    // Asking for the result waits until it is there. It comes in nanoseconds: 2,500,000 becomes
    // 2.5 ms.
    glGetQueryObjectui64v(passQueries_[i], GL_QUERY_RESULT, &ns);
    stats_.passMs[i] = static_cast<float>(static_cast<double>(ns) / 1e6);
  }
  timedPass_ = -1;
}

// Runs the stages in a fixed order, because they read what earlier ones left: light slots, shadow
// maps, cameras into scene_, resolve into resolved_, post-processing into the picture, overlay on
// top. It doesn't swap buffers.
void GlBackend::render(const RenderList& list) {
  context_.makeCurrent();
  stats_ = {};
  selectLights(list);
  beginPass(0);
  renderShadows(list);

  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, sceneWidth_, sceneHeight_);
  // glClear obeys the scissor box and the depth mask, so both are reset first. Clearing the whole
  // target leaves black where no camera's viewport reaches.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  cameras_.assign(list.cameras.begin(), list.cameras.end());
  // Sorted in a copy, as the list is const. The stable sort draws cameras of equal depth in list
  // order, so the later one lands on top.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
  for (const CameraView& cam : cameras_) renderCamera(list, cam);
  glDisable(GL_SCISSOR_TEST);

  // MSAA resolve into a single-sample texture.
  if (samples_ > 1) {
    // With one sample the cameras have already drawn into resolved_'s texture. A multisample blit
    // can't scale, so both rectangles have the scene's size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  beginPass(4);
  postProcess(list.environment);
  beginPass(5);
  drawOverlay(list);

  endPasses();
}

// Draws one camera into its part of the scene target, measured in pixels of the scaled scene, not
// of the frame. Opaque meshes go first so that their depths hide the panels, sprites and trails
// behind them.
void GlBackend::renderCamera(const RenderList& list, const CameraView& cam) {
  Rect r = cam.pixelRect(sceneWidth_, sceneHeight_);
  GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
  GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // glViewport doesn't limit glClear, the scissor does. Without it a small inset camera would wipe
  // the whole picture.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  if (cam.clear == ClearMode::Color) {
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clear == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const Mat4 viewProj = cam.viewProjection(sceneWidth_, sceneHeight_);
  beginPass(1);
  drawOpaque(list, cam, viewProj, cam.position);
  beginPass(2);
  drawDotDisplays(list, cam, viewProj);
  beginPass(3);
  drawTransparent(list, cam, viewProj, cam.position);
}

// Draws the meshes: per-camera uniforms, then the culled and sorted order_, then one draw per item
// with its own choice of lights. Blended meshes share the list and come last. At its end blending
// is off, depth writes are on and counter-clockwise faces are the front again.
void GlBackend::drawOpaque(const RenderList& list, const CameraView& cam, const Mat4& viewProj, Vec3 camPos) {
  glUseProgram(litProgram_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Our meshes wind clockwise on screen seen from the front (see mesh.h).
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUniformMatrix4fv(lit_.viewProj, 1, GL_FALSE, viewProj.data());
  glUniform3f(lit_.cameraPos, camPos.x, camPos.y, camPos.z);
  const Environment& env = list.environment;
  glUniform3f(lit_.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
  glUniform3f(lit_.sky, env.skyColor.r, env.skyColor.g, env.skyColor.b);
  glUniform3f(lit_.horizon, env.horizonColor.r, env.horizonColor.g, env.horizonColor.b);
  glUniform3f(lit_.ground, env.groundColor.r, env.groundColor.g, env.groundColor.b);
  std::array<Vec4, kMaxLights> pos{}, dir{}, col{};
  std::array<Vec2, kMaxLights> spot{};
  for (size_t i = 0; i < lights_.size(); ++i) {
    const LightSource& l = *lights_[i];
    // The type travels in the position's w: 0 directional, 1 point, 2 spot. In the same way the
    // colour's alpha carries the shadow layer, -1 for none.
    float type = l.type == LightType::Directional ? 0.0f : (l.type == LightType::Point ? 1.0f : 2.0f);
    Vec3 d = l.direction.normalized();
    float range = std::max(l.range, 1e-3f);
    pos[i] = {l.position, type};
    // The w is the inverse squared range, worked out once per light: range 10 gives 0.01. The
    // floor on `range` prevents a division by zero.
    dir[i] = {d, 1.0f / (range * range)};
    col[i] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity,
              static_cast<float>(shadowSlot_[i])};
    // The cone's soft edge runs from 0.5 of the angle in to 0.4. At 60 degrees the cosines are
    // 0.866 and 0.914, and the inverse of their difference is about 21. For very narrow cones,
    // such as 1 degree, the floor of 1e-4 takes over and keeps it bounded.
    float cosOuter = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad);
    float cosInner = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.4f * kDegToRad);
    spot[i] = {cosOuter, 1.0f / std::max(cosInner - cosOuter, 1e-4f)};
  }
  const GLsizei n = static_cast<GLsizei>(lights_.size());
  if (n > 0) {
    glUniform4fv(lit_.lightPos, n, &pos[0].x);
    glUniform4fv(lit_.lightDir, n, &dir[0].x);
    glUniform4fv(lit_.lightColor, n, &col[0].x);
    glUniform2fv(lit_.lightSpot, n, &spot[0].x);
  }
  if (shadowCount_ > 0) {
    glUniformMatrix4fv(lit_.shadowMat, shadowCount_, GL_FALSE, shadowMats_[0].data());
    glUniform4fv(lit_.shadowParam, shadowCount_, &shadowParams_[0].x);
  }
  // The shadow array stays on unit 1 while unit 0 changes with the material. Samplers of different
  // types may not share a unit in a draw, so this is set up even when no shadow is in use.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTex_);
  glUniform1i(lit_.shadowMap, 1);
  glUniform1i(lit_.baseTex, 0);
  glActiveTexture(GL_TEXTURE0);

  // Visible opaque items, front to back (early depth rejection).
  const auto planes = frustumPlanes(viewProj);
  order_.clear();
  for (uint32_t i = 0; i < list.draws.size(); ++i) {
    const DrawItem& d = list.draws[i];
    // An id past the end or a freed slot is passed over here, so the later loops over order_ can
    // index meshes_ without testing again.
    if (!(d.layer & cam.cullingMask) || !d.mesh || d.mesh.value > meshes_.size()) continue;
    const GpuMesh& m = meshes_[d.mesh.value - 1];
    if (m.vao == 0) continue;
    Vec3 c = d.world.transformPoint(m.centre);
    if (!sphereVisible(planes, c, m.radius * maxScale(d.world))) continue;
    bool transparent = d.material && d.material->blend != BlendMode::Opaque;
    float dist = (c - camPos).sqrLength();
    // Blended items store the negated distance, so one ascending order sorts them from far to
    // near: 4 and 9 become -9, then -4.
    order_.push_back({transparent ? -dist : dist, i});
  }
  // Opaque items first, then the blended ones back to front (kept apart from
  // the key: an offset large enough to separate them swamps the distance).
  auto blended = [&](uint32_t i) {
    return list.draws[i].material && list.draws[i].material->blend != BlendMode::Opaque;
  };
  std::sort(order_.begin(), order_.end(), [&](const auto& a, const auto& b) {
    const bool ba = blended(a.second), bb = blended(b.second);
    // The group decides first, then the key, then the list index, so items at equal distances
    // don't change places between frames.
    return ba != bb ? bb : a < b;
  });
  if (options_.depthPrepass) {
    depthPrepass(list, viewProj);
    glUseProgram(litProgram_);
  }
  static const Material kDefault;
  // The state set last, to skip calls that would change nothing. The start values match no real
  // choice, so the first item sets texture and culling whatever depthPrepass left.
  GLuint boundTex = 0;
  int boundCull = -1;
  bool blending = false;
  for (const auto& [key, i] : order_) {
    const DrawItem& d = list.draws[i];
    const GpuMesh& m = meshes_[d.mesh.value - 1];
    const Material& mat = d.material ? *d.material : kDefault;
    // Lights reaching this item: directional always; point and spot when
    // their range touches its bounding sphere, brightest first.
    Vec3 c = d.world.transformPoint(m.centre);
    float rad = m.radius * maxScale(d.world);
    std::array<std::pair<float, int>, kMaxLights> cand{};
    int nc = 0;
    for (size_t li = 0; li < lights_.size(); ++li) {
      const LightSource& l = *lights_[li];
      if (l.type == LightType::Directional) {
        // This key lies below those of ordinary lights, so directional lights come first and are
        // the last to fall to the limit.
        cand[static_cast<size_t>(nc++)] = {-1e30f, static_cast<int>(li)};
        continue;
      }
      float dist = distance(l.position, c);
      if (dist - rad > l.range) continue;
      // Distances run to the surface of the bounding sphere. Range 10, centre 8 away and radius 2
      // give 1 - (8 - 2) / 10, a reach of 0.4 that weights the intensity; a light inside the
      // sphere gets 1.
      float reach = 1 - clamp01((dist - rad) / std::max(l.range, 1e-3f));
      cand[static_cast<size_t>(nc++)] = {-(l.intensity * reach), static_cast<int>(li)};
    }
    std::sort(cand.begin(), cand.begin() + nc);
    std::array<GLint, kMaxDrawLights> idx{};
    const int limit = maxLights_ > 0 ? std::min(maxLights_, options_.maxLightsPerDraw) : options_.maxLightsPerDraw;
    // The frame quality can lower the configured limit but not raise it, and the count stays
    // within kMaxDrawLights, the size of idx.
    int count = std::min(nc, std::clamp(limit, 0, kMaxDrawLights));
    for (int k = 0; k < count; ++k) idx[static_cast<size_t>(k)] = cand[static_cast<size_t>(k)].second;
    glUniform1i(lit_.drawLightCount, count);
    if (count > 0) glUniform1iv(lit_.drawLights, count, idx.data());

    // Normals need the inverse transpose: under uneven scale the plain matrix would tilt them off
    // the surface. The upper 3 x 3 part is passed column by column, as GL expects.
    Mat4 normal4 = d.world.inverse().transposed();
    float nm[9] = {normal4.m[0][0], normal4.m[0][1], normal4.m[0][2], normal4.m[1][0], normal4.m[1][1],
                   normal4.m[1][2], normal4.m[2][0], normal4.m[2][1], normal4.m[2][2]};
    // A negative triple product of the axes means a mirroring matrix, such as scale (-1, 1, 1).
    // Mirroring reverses the winding on screen, so the front face is switched below.
    const bool mirrored = dot(cross(axisOf(d.world, 0), axisOf(d.world, 1)), axisOf(d.world, 2)) < 0;
    glUniformMatrix4fv(lit_.model, 1, GL_FALSE, d.world.data());
    glUniformMatrix3fv(lit_.normalMat, 1, GL_FALSE, nm);
    glUniform4f(lit_.uvST, mat.textureScale.x, mat.textureScale.y, mat.textureOffset.x, mat.textureOffset.y);
    glUniform4f(lit_.baseColor, mat.baseColor.r, mat.baseColor.g, mat.baseColor.b, mat.baseColor.a);
    glUniform3f(lit_.emission, mat.emission.r, mat.emission.g, mat.emission.b);
    glUniform1f(lit_.metallic, mat.metallic);
    glUniform1f(lit_.roughness, mat.roughness);
    glUniform1f(lit_.reflection, mat.reflection);
    glUniform1f(lit_.receiveShadows, d.receiveShadows && shadowCount_ > 0 ? 1.0f : 0.0f);
    GLuint tex = textureHandle(mat.baseTexture, whiteTex_);
    if (tex != boundTex) {
      glBindTexture(GL_TEXTURE_2D, tex);
      boundTex = tex;
    }
    // 0 draws both sides, 1 culls with clockwise fronts, 2 culls with counter-clockwise fronts.
    int cull = mat.doubleSided ? 0 : (mirrored ? 2 : 1);
    if (cull != boundCull) {
      if (cull == 0) glDisable(GL_CULL_FACE);
      else glEnable(GL_CULL_FACE);
      glFrontFace(cull == 2 ? GL_CCW : GL_CW);
      boundCull = cull;
    }
    bool wantBlend = mat.blend != BlendMode::Opaque;
    // Blended items come through here even while blending is on, because the next one may need
    // another blend function.
    if (wantBlend != blending || wantBlend) {
      if (wantBlend) {
        glEnable(GL_BLEND);
        // Blended surfaces test depth but don't write it, so they don't hide what is drawn after
        // them.
        glDepthMask(GL_FALSE);
        if (mat.blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      blending = wantBlend;
    }
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshesDrawn;
    stats_.triangles += static_cast<uint32_t>(m.indexCount / 3);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glEnable(GL_CULL_FACE);
}

// Depths of the opaque items (order_, front to back) without colour; the lit
// pass then meets each covered pixel's nearest surface first and last.
void GlBackend::depthPrepass(const RenderList& list, const Mat4& viewProj) {
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, viewProj.data());
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  // The nearest fragment wins here. The lit pass then runs with GL_LEQUAL, set again at the end,
  // so the surface whose depth was stored passes on equality; GL_LESS there would reject it.
  glDepthFunc(GL_LESS);
  int boundCull = -1;
  for (const auto& [key, i] : order_) {
    const DrawItem& d = list.draws[i];
    if (d.material && d.material->blend != BlendMode::Opaque) break;  // the blended ones come last
    const GpuMesh& m = meshes_[d.mesh.value - 1];
    const bool mirrored = dot(cross(axisOf(d.world, 0), axisOf(d.world, 1)), axisOf(d.world, 2)) < 0;
    // Has to match the choice in drawOpaque: a face drawn here but culled there would leave a hole
    // in the picture.
    const int cull = d.material && d.material->doubleSided ? 0 : (mirrored ? 2 : 1);
    if (cull != boundCull) {
      if (cull == 0) glDisable(GL_CULL_FACE);
      else glEnable(GL_CULL_FACE);
      glFrontFace(cull == 2 ? GL_CCW : GL_CW);
      boundCull = cull;
    }
    // The model and camera matrices are passed apart, as in the lit pass, and not multiplied
    // beforehand as for the shadow maps. The two passes need equal depths, and another order of
    // rounding could break that.
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, d.world.data());
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
}

void GlBackend::pushQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, Rect uv) {
  // a bottom-left, b bottom-right, c top-right, d top-left; two triangles.
  ColorVertex va{a, col, {uv.x, uv.y}}, vb{b, col, {uv.x + uv.width, uv.y}};
  ColorVertex vc{c, col, {uv.x + uv.width, uv.y + uv.height}}, vd{d, col, {uv.x, uv.y + uv.height}};
  verts_.insert(verts_.end(), {va, vb, vc, va, vc, vd});
}

// The one way verts_ reaches the shared stream buffer: it only grows, so a
// small upload (an LCD quad) never leaves it shorter than the size the next
// large one (the frame's sprites) writes into.
void GlBackend::uploadDynamicVertices() {
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  const size_t bytes = verts_.size() * sizeof(ColorVertex);
  if (bytes > dynCapacity_) {
    // At least doubles, so a slowly growing frame doesn't allocate again each time: 10,000 bytes
    // held and 11,000 needed give 20,000.
    dynCapacity_ = std::max(bytes, dynCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts_.data());
}

// Draws the dot panels as one quad each. Depth is tested and written, as drawOpaque left it, so
// panels and meshes hide each other. One texture and the stream buffer are refilled per item; GL
// keeps uploads and draws in order, so a later panel doesn't change an earlier one.
void GlBackend::drawDotDisplays(const RenderList& list, const CameraView& cam, const Mat4& viewProj) {
  if (list.dotDisplays.empty()) return;
  glUseProgram(dotProgram_);
  glUniformMatrix4fv(dotViewProj_, 1, GL_FALSE, viewProj.data());
  glUniform1i(dotTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, dotTexture_);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Rows hold one byte per dot without padding. At the usual alignment of 4, a grid of 30 columns
  // would be read at 32 bytes per row and come out skewed. The loop is followed by a return to 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (const DotDisplayItem& item : list.dotDisplays) {
    if (!item.matrix || !(item.layer & cam.cullingMask)) continue;
    const DotMatrix& dm = *item.matrix;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, dm.columns(), dm.rows(), 0, GL_RED, GL_UNSIGNED_BYTE, dm.data());
    verts_.clear();
    float hw = item.size.x * 0.5f, hh = item.size.y * 0.5f;
    const Mat4& w = item.world;
    pushQuad(w.transformPoint({-hw, -hh, 0}), w.transformPoint({hw, -hh, 0}), w.transformPoint({hw, hh, 0}),
             w.transformPoint({-hw, hh, 0}), Color::white(), Rect{});
    uploadDynamicVertices();
    glUniform2f(dotGrid_, static_cast<float>(dm.columns()), static_cast<float>(dm.rows()));
    glUniform3f(dotOn_, item.onColor.r, item.onColor.g, item.onColor.b);
    glUniform3f(dotOff_, item.offColor.r, item.offColor.g, item.offColor.b);
    glUniform3f(dotBack_, item.backColor.r, item.backColor.g, item.backColor.b);
    glUniform1f(dotRadius_, std::clamp(item.dotRadius, 0.05f, 0.5f));
    glBindVertexArray(dynVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glEnable(GL_CULL_FACE);
}

// Gathers sprites, trails and particles in verts_, uploads them once and draws them in batches.
// The groups are drawn in that order and aren't sorted against one another; trails and particles
// keep their list order.
void GlBackend::drawTransparent(const RenderList& list, const CameraView& cam, const Mat4& viewProj, Vec3 camPos) {
  if (list.sprites.empty() && list.trails.empty() && list.billboards.empty()) return;
  verts_.clear();
  batches_.clear();
  const Vec3 camRight = cam.rotation * Vec3::right(), camUp = cam.rotation * Vec3::up();
  // Closes the vertices added since `first`. If texture and blend match the last batch and the
  // vertices follow directly, they join it: 100 particles with one texture become one draw of 600
  // vertices. Joining only neighbours keeps the drawing order.
  auto addBatch = [&](GLint first, GLuint tex, BlendMode blend) {
    GLsizei count = static_cast<GLsizei>(verts_.size()) - first;
    if (count <= 0) return;
    if (!batches_.empty()) {
      Batch& last = batches_.back();
      if (last.texture == tex && last.blend == blend && last.first + last.count == first) {
        last.count += count;
        return;
      }
    }
    batches_.push_back({first, count, tex, blend});
  };

  // Sprites: by sorting order, then back to front.
  spriteOrder_.clear();
  for (uint32_t i = 0; i < list.sprites.size(); ++i) {
    const SpriteItem& s = list.sprites[i];
    if (!(s.layer & cam.cullingMask)) continue;
    float dist = (translationOf(s.world) - camPos).sqrLength();
    spriteOrder_.push_back({-dist, i});
  }
  // Compared apart: folded into one float key, the order swamped the distance.
  std::sort(spriteOrder_.begin(), spriteOrder_.end(), [&](const auto& a, const auto& b) {
    const int oa = list.sprites[a.second].sortingOrder, ob = list.sprites[b.second].sortingOrder;
    return oa != ob ? oa < ob : a < b;
  });
  for (const auto& [key, i] : spriteOrder_) {
    const SpriteItem& s = list.sprites[i];
    GLint first = static_cast<GLint>(verts_.size());
    float hw = s.size.x * 0.5f, hh = s.size.y * 0.5f;
    if (s.billboard) {
      // A billboard keeps its position and the lengths of its x and y axes but faces the camera,
      // so the object's rotation has no effect.
      Vec3 c = translationOf(s.world);
      Vec3 rx = camRight * (hw * axisOf(s.world, 0).length()), ry = camUp * (hh * axisOf(s.world, 1).length());
      pushQuad(c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry, s.color, s.uvRect);
    } else {
      const Mat4& w = s.world;
      pushQuad(w.transformPoint({-hw, -hh, 0}), w.transformPoint({hw, -hh, 0}), w.transformPoint({hw, hh, 0}),
               w.transformPoint({-hw, hh, 0}), s.color, s.uvRect);
    }
    // This pass writes no depth and blends what it draws, so an opaque item is treated as alpha
    // blended.
    addBatch(first, textureHandle(s.texture, whiteTex_), s.blend == BlendMode::Opaque ? BlendMode::Alpha : s.blend);
  }

  // Trails: a camera-facing strip through the stored points, head last.
  for (const TrailItem& t : list.trails) {
    if (!t.trail || !(t.layer & cam.cullingMask) || t.trail->size() < 2) continue;
    const Trail& tr = *t.trail;
    GLint first = static_cast<GLint>(verts_.size());
    const size_t n = tr.size();
    float totalLen = 0;
    // Measured first so that u can run from 0 at the first point to 1 at the last: 1 unit along a
    // trail of 4 gives 0.25.
    for (size_t i = 1; i < n; ++i) totalLen += distance(tr.at(i).position, tr.at(i - 1).position);
    float along = 0;
    Vec3 prevL, prevR;
    Color prevC;
    float prevU = 0;
    for (size_t i = 0; i < n; ++i) {
      Vec3 p = tr.at(i).position;
      // The direction at a point comes from its two neighbours, which smooths bends; the end
      // points use the one neighbour they have.
      Vec3 tangent = (tr.at(std::min(i + 1, n - 1)).position - tr.at(i == 0 ? 0 : i - 1).position).normalized();
      // At right angles to both the trail and the line to the camera, so the strip turns its full
      // width to the viewer.
      Vec3 side = cross(tangent, (camPos - p).normalized()).normalized();
      if (i > 0) along += distance(p, tr.at(i - 1).position);
      float f = tr.age(i, t.now);
      float half = tr.widthAt(f) * 0.5f;
      Color c = tr.colorAt(f);
      Vec3 l = p - side * half, r = p + side * half;
      float u = totalLen > 0 ? along / totalLen : 0;
      // From the second point on, a quad is closed with the edge saved from the point before:
      // three points give two quads, 12 vertices.
      if (i > 0) {
        ColorVertex a{prevL, prevC, {prevU, 0}}, b{prevR, prevC, {prevU, 1}};
        ColorVertex cc{r, c, {u, 1}}, d{l, c, {u, 0}};
        verts_.insert(verts_.end(), {a, b, cc, a, cc, d});
      }
      prevL = l;
      prevR = r;
      prevC = c;
      prevU = u;
    }
    addBatch(first, textureHandle(t.texture, ribbonTex_), t.blend == BlendMode::Opaque ? BlendMode::Alpha : t.blend);
  }

  // Particles.
  for (const Billboard& b : list.billboards) {
    GLint first = static_cast<GLint>(verts_.size());
    float h = b.size * 0.5f;
    // Turns the quad in the camera's plane: at 90 degrees cs is 0 and sn is h, so its right side
    // points along the camera's up and its top along the camera's left.
    float cs = std::cos(b.rotation * kDegToRad) * h, sn = std::sin(b.rotation * kDegToRad) * h;
    Vec3 rx = camRight * cs + camUp * sn, ry = camUp * cs - camRight * sn;
    pushQuad(b.position - rx - ry, b.position + rx - ry, b.position + rx + ry, b.position - rx + ry, b.color, Rect{});
    addBatch(first, textureHandle(b.texture, spotTex_), b.blend == BlendMode::Opaque ? BlendMode::Alpha : b.blend);
  }
  if (verts_.empty()) return;

  uploadDynamicVertices();
  glUseProgram(colorProgram_);
  glUniformMatrix4fv(colorViewProj_, 1, GL_FALSE, viewProj.data());
  glUniform1i(colorTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  // The quads are tested against the scene's depth but don't write their own, so overlapping ones
  // don't cut holes in each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(dynVao_);
  for (const Batch& b : batches_) {
    if (b.blend == BlendMode::Additive) {
      // The source is added without being scaled by alpha in the blend stage; uAdditive tells the
      // shader which mode is in use.
      glBlendFunc(GL_ONE, GL_ONE);
      glUniform1f(colorAdditive_, 1);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glUniform1f(colorAdditive_, 0);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++stats_.drawCalls;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Turns the linear HDR scene into the display picture: the glow chain down and up, tone mapping,
// then scaling if the scene is smaller than the frame. Depth test, culling and scissor are off
// because they could reject or clip the fullscreen triangles.
void GlBackend::postProcess(const Environment& env) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  // The glow needs the option, the current quality, a positive intensity and at least one level.
  // The last test also guards bloom_[0] and the size - 1 below.
  const bool bloom = options_.bloom && bloomOn_ && env.bloomIntensity > 0 && !bloom_.empty();
  if (bloom) {
    glUseProgram(downProgram_);
    glUniform1i(downSrc_, 0);
    GLuint src = resolved_.color;
    int sw = sceneWidth_, sh = sceneHeight_;
    // A level is drawn from the one before, the first from the scene. The brightness threshold
    // applies to that first step alone; used again it would eat into the glow already picked.
    for (size_t i = 0; i < bloom_.size(); ++i) {
      glBindFramebuffer(GL_FRAMEBUFFER, bloom_[i].fbo);
      glViewport(0, 0, bloom_[i].width, bloom_[i].height);
      glBindTexture(GL_TEXTURE_2D, src);
      // The texel size is that of the source, not of the level being drawn.
      glUniform2f(downTexel_, 1.0f / static_cast<float>(sw), 1.0f / static_cast<float>(sh));
      glUniform1f(downThreshold_, i == 0 ? std::max(env.bloomThreshold, 1e-3f) : 0.0f);
      drawFullscreen();
      src = bloom_[i].color;
      sw = bloom_[i].width;
      sh = bloom_[i].height;
    }
    glUseProgram(upProgram_);
    glUniform1i(upSrc_, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // From the smallest level up, each is added onto the next larger one, so bloom_[0] ends up
    // with the sum. Stopping at i > 0 also keeps the unsigned index from wrapping below zero.
    for (size_t i = bloom_.size() - 1; i > 0; --i) {
      glBindFramebuffer(GL_FRAMEBUFFER, bloom_[i - 1].fbo);
      glViewport(0, 0, bloom_[i - 1].width, bloom_[i - 1].height);
      glBindTexture(GL_TEXTURE_2D, bloom_[i].color);
      glUniform2f(upTexel_, std::clamp(env.bloomRadius, 0.25f, 3.0f) / static_cast<float>(bloom_[i].width),
                  std::clamp(env.bloomRadius, 0.25f, 3.0f) / static_cast<float>(bloom_[i].height));
      glUniform1f(upScale_, 1.0f);
      drawFullscreen();
    }
    glDisable(GL_BLEND);
  }
  // Tone mapping goes straight to the picture, unless the scene is scaled up after it.
  glBindFramebuffer(GL_FRAMEBUFFER, scaled() ? ldrScene_.fbo : pictureFbo());
  glViewport(0, 0, sceneWidth_, sceneHeight_);
  glUseProgram(compositeProgram_);
  glActiveTexture(GL_TEXTURE1);
  // Without glow, white fills the slot so that the sampler has a valid texture, and the intensity
  // is set to 0.
  glBindTexture(GL_TEXTURE_2D, bloom ? bloom_[0].color : whiteTex_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resolved_.color);
  glUniform1i(compScene_, 0);
  glUniform1i(compBloom_, 1);
  // The upsample chain adds every level once; divide to keep the glow's
  // energy independent of the level count.
  glUniform1f(compBloomIntensity_, bloom ? env.bloomIntensity / static_cast<float>(bloom_.size()) : 0.0f);
  glUniform1f(compExposure_, env.exposure);
  drawFullscreen();
  if (scaled() && !sharpen_) {
    // Plain bilinear: the cheapest way up, for the lowest qualities.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ldrScene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pictureFbo());
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  } else if (scaled()) {
    // The picture at the scene's size goes up to the frame's, sharpened.
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo());
    glViewport(0, 0, width_, height_);
    glUseProgram(upscaleProgram_);
    glBindTexture(GL_TEXTURE_2D, ldrScene_.color);
    glUniform1i(upscaleSrc_, 0);
    glUniform2f(upscaleTexel_, 1.0f / static_cast<float>(sceneWidth_), 1.0f / static_cast<float>(sceneHeight_));
    // The smaller the scene, the stronger the sharpening, up to a cap: scale 0.75 gives 1.2 · 0.25
    // = 0.3, and from about 0.58 down it stays at 0.5.
    glUniform1f(upscaleSharpen_, std::min(0.5f, 1.2f * (1 - scale_)));
    drawFullscreen();
  }
  glEnable(GL_DEPTH_TEST);
}

// The interface overlay goes straight into the tone-mapped target: its
// colours are display colours and it takes no part in bloom.
void GlBackend::drawOverlay(const RenderList& list) {
  // Runs after the scene has been scaled up, so the interface is drawn at the frame's full
  // resolution whatever scale_ is.
  if (list.overlay.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo());
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Colour blends over the frame; the frame's alpha stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glUseProgram(colorProgram_);
  // Pixels from the bottom-left → clip space.
  const Mat4 ortho = Mat4::orthographic(0, static_cast<float>(width_), 0, static_cast<float>(height_), -1, 1);
  glUniformMatrix4fv(colorViewProj_, 1, GL_FALSE, ortho.data());
  glUniform1i(colorTex_, 0);
  glUniform1f(colorAdditive_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(dynVao_);
  size_t i = 0;
  while (i < list.overlay.size()) {
    // One draw per run of quads sharing a texture, keeping the list order.
    const TextureId tex = list.overlay[i].texture;
    verts_.clear();
    // A run ends at the first quad with another texture: A, A, B, A makes three draws. Joining all
    // of A would put the last quad under B.
    for (; i < list.overlay.size() && list.overlay[i].texture == tex; ++i) {
      const OverlayQuad& q = list.overlay[i];
      const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
      // Overlay uvs count from the image's top; uploaded textures have v = 0 at the bottom.
      const Rect uv{q.uv.x, 1 - q.uv.y - q.uv.height, q.uv.width, q.uv.height};
      // The flip above with numbers: the image's top quarter, y 0 with height 0.25, becomes v 0.75
      // to 1.
      pushQuad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, q.color, uv);
      ++stats_.overlayQuads;
    }
    glBindTexture(GL_TEXTURE_2D, textureHandle(tex, whiteTex_));
    // Refills the buffer from its start for each run. GL carries out uploads and draws in the
    // order given, so the run before keeps its vertices.
    uploadDynamicVertices();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
    ++stats_.drawCalls;
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

// Reads the finished picture, overlay included, and waits until GL has drawn it. With a window it
// has to come before the swap, after which the back buffer's content is undefined.
bool GlBackend::readPixels(Image& out) {
  context_.makeCurrent();
  out.width = width_;
  out.height = height_;
  out.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  // A window's picture is in its back buffer until the swap.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo());
  glReadBuffer(context_.hasWindow() ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  // GL rows start at the bottom; images start at the top.
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows in pairs with one row of scratch. At height 5, rows 0 and 4 and rows 1 and 3 change
  // places, and the middle row stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = &out.pixels[static_cast<size_t>(y) * row];
    uint8_t* b = &out.pixels[static_cast<size_t>(height_ - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

// Returns null when init() fails, with the reason in the log. The backend keeps a reference to
// `context` and uses it in its destructor too, so the context has to outlive it.
std::unique_ptr<RenderBackend> createGlBackend(GlContext& context, int width, int height, const GlOptions& options) {
  auto b = std::make_unique<GlBackend>(context, options);
  if (!b->init(width, height)) return nullptr;
  return b;
}

}  // namespace pl::render
