#pragma once
// The animation phase of one scene: advances every enabled animator (and
// particle system) once per frame, after all per-frame and late per-frame
// work and before the scene is drawn.

#include <vector>

#include "platform/engine/scene.h"

namespace pl::render {
struct RenderList;
}

namespace pl::anim {

class Animator;
class ParticleSystem;

class AnimationSystem final : public engine::SceneSystem {
 public:
  /// Made by Scene::system<AnimationSystem>() on first use.
  explicit AnimationSystem(engine::Scene&) {}

  /// Phase 5: animators in the order they were enabled, then particle systems.
  void animate(float dt) override;

  // ---- used by the components ----
  /// Adds an animator / a particle system (each once).
  void add(Animator& a);
  void add(ParticleSystem& p);
  /// Adds the billboards of every active particle system (the render pass).
  void drawParticles(render::RenderList& list) const;

 private:
  std::vector<engine::Ref<Animator>> animators_;
  std::vector<engine::Ref<ParticleSystem>> particles_;
};

}  // namespace pl::anim
