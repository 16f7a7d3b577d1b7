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

  /// Active, enabled components, in the order they were enabled (scene order at load).
  std::span<Camera* const> cameras() const { return cameras_; }
  std::span<Light* const> lights() const { return lights_; }
  std::span<MeshRenderer* const> meshRenderers() const { return meshes_; }
  std::span<SpriteRenderer* const> sprites() const { return sprites_; }
  std::span<TrailRenderer* const> trails() const { return trails_; }

  /// Adds every active component's submission to `list`, uploading meshes
  /// and textures through `service` on first use.
  void gather(RenderService& service, RenderList& list);

  // ---- used by the components' onEnable / onDisable ----
  void add(Camera& c) { cameras_.push_back(&c); }
  void add(Light& c) { lights_.push_back(&c); }
  void add(MeshRenderer& c) { meshes_.push_back(&c); }
  void add(SpriteRenderer& c) { sprites_.push_back(&c); }
  void add(TrailRenderer& c) { trails_.push_back(&c); }
  void remove(Camera& c) { std::erase(cameras_, &c); }
  void remove(Light& c) { std::erase(lights_, &c); }
  void remove(MeshRenderer& c) { std::erase(meshes_, &c); }
  void remove(SpriteRenderer& c) { std::erase(sprites_, &c); }
  void remove(TrailRenderer& c) { std::erase(trails_, &c); }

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
