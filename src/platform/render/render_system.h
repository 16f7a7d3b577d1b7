#pragma once
// The renderable components of one scene: the render components add
// themselves while active and enabled, and the render service gathers them
// into each frame's list. Reads the scene's "render" settings block.

#include <algorithm>
#include <span>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/render/render_list.h"

namespace pl::render {

class Camera;
class Light;
class MeshRenderer;
class RenderService;
class SpriteRenderer;
class TrailRenderer;

class RenderSystem final : public engine::SceneSystem {
 public:
  /// Made by Scene::system<RenderSystem>() on first use.
  explicit RenderSystem(engine::Scene& scene);

  /// Ambient light, reflections and post-processing (from the "render" settings; changeable).
  Environment& environment() { return environment_; }
  const Environment& environment() const { return environment_; }

  // The active, enabled components, in the order they were enabled (scene order at load).
  std::span<Camera* const> cameras() const { return cameras_; }               ///< cameras
  std::span<Light* const> lights() const { return lights_; }                  ///< lights
  std::span<MeshRenderer* const> meshRenderers() const { return meshes_; }    ///< mesh renderers
  std::span<SpriteRenderer* const> sprites() const { return sprites_; }       ///< sprite renderers
  std::span<TrailRenderer* const> trails() const { return trails_; }          ///< trail renderers

  /// Adds every active component's submission to `list`, uploading meshes
  /// and textures through `service` on first use.
  void gather(RenderService& service, RenderList& list);

  // ---- called by the components' onEnable (add) and onDisable (remove) ----
  void add(Camera& c) { cameras_.push_back(&c); }               ///< a camera starts drawing
  void add(Light& c) { lights_.push_back(&c); }                 ///< a light switches on
  void add(MeshRenderer& c) { meshes_.push_back(&c); }          ///< a mesh renderer appears
  void add(SpriteRenderer& c) { sprites_.push_back(&c); }       ///< a sprite appears
  void add(TrailRenderer& c) { trails_.push_back(&c); }         ///< a trail appears
  void remove(Camera& c) { std::erase(cameras_, &c); }          ///< a camera stops drawing
  void remove(Light& c) { std::erase(lights_, &c); }            ///< a light switches off
  void remove(MeshRenderer& c) { std::erase(meshes_, &c); }     ///< a mesh renderer goes
  void remove(SpriteRenderer& c) { std::erase(sprites_, &c); }  ///< a sprite goes
  void remove(TrailRenderer& c) { std::erase(trails_, &c); }    ///< a trail goes

 private:
  engine::Scene& scene_;
  Environment environment_;
  bool warnedNoCamera_ = false;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<TrailRenderer*> trails_;
};

/// The render system of the scene `c` lives in (made on first use).
RenderSystem& renderSystemOf(const engine::Component& c);

}  // namespace pl::render
