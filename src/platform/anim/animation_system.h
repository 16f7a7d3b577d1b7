#pragma once
// The animation phase of one scene: advances every enabled animator (and
// particle system) once per frame, after all per-frame and late per-frame
// work and before the scene is drawn.

#include <vector>

#include "platform/engine/scene.h"

namespace pl::anim {

class Animator;

class AnimationSystem final : public engine::SceneSystem {
 public:
  /// Made by Scene::system<AnimationSystem>() on first use.
  explicit AnimationSystem(engine::Scene& scene) : scene_(scene) {}

  /// Phase 5: animators in the order they were enabled.
  void animate(float dt) override;

  // ---- used by the components ----
  /// Adds an animator (once).
  void add(Animator& a);

 private:
  engine::Scene& scene_;
  std::vector<engine::Ref<Animator>> animators_;
};

}  // namespace pl::anim
