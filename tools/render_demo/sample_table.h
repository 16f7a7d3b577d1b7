#pragma once
// A sample pinball table built directly on the renderer (no scene engine):
// inclined playfield, walls, posts, bumpers, flippers, lamp inserts, a
// wire ramp, a chrome ball with a trail and the dot-matrix display. The
// demo tool renders it to a PNG; the benchmark renders a larger copy.

#include <memory>
#include <vector>

#include "platform/render/renderer.h"

namespace pl::tools {

/// The playfield art (512×1024, sRGB): blue to green with a starburst, lanes and an arc.
render::Image playfieldArt();
/// A soft white round halo with alpha (64×64), for lamp glows.
render::Image haloImage();

/// Size of the sample scene.
struct SampleOptions {
  int lamps = 26;          ///< lamp inserts (about half of them lit)
  int extraPosts = 0;      ///< additional posts (meshes) spread over the field
  int shadowLights = 4;    ///< shadow-casting lights: the main light plus spots
  int targetDraws = 0;     ///< when > 0, posts are added until the draw list has this many items
};

/// The sample table: owns its materials, trail and display so that the
/// render list's pointers stay valid.
class SampleTable {
 public:
  /// Creates meshes and textures on `renderer` and fills the render list.
  SampleTable(render::Renderer& renderer, int width, int height, const SampleOptions& options = {});
  /// Moves the ball, its trail and the blinking lamps to time `t` seconds.
  void update(float t);
  /// The frame's submissions.
  const render::RenderList& list() const { return list_; }
  /// Number of lamp inserts and of those lit now.
  int lampCount() const { return static_cast<int>(lamps_.size()); }

 private:
  struct Lamp {
    render::Material* material;
    Color color;
    int light = -1;   // index into list_.lights, or −1
    int sprite = -1;  // index into list_.sprites, or −1
    bool lit;
    float blinkPhase;
  };
  render::Material* material(const render::Material& m);
  void draw(render::MeshId mesh, render::Material* mat, const Mat4& local, bool castShadows = true);

  render::RenderList list_;
  std::vector<std::unique_ptr<render::Material>> materials_;
  std::vector<Lamp> lamps_;
  render::Trail trail_;
  render::DotMatrix dmd_{128, 32};
  Mat4 table_;
  int ballDraw_ = -1;
};

}  // namespace pl::tools
