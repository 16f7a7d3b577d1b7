#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace pl::anim {

template <class T>
static void addOnce(std::vector<engine::Ref<T>>& list, T& item) {
  for (const auto& r : list)
    if (r.get() == &item) return;
  list.emplace_back(&item);
}

void AnimationSystem::add(Animator& a) { addOnce(animators_, a); }

void AnimationSystem::animate(float dt) {
  // Events may enable, disable or destroy animators: new ones wait for the
  // next frame, stopped ones are skipped now and dropped after the loop.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i].get();
    if (a && a->isActiveAndEnabled()) a->advance(dt);
  }
  std::erase_if(animators_, [](const engine::Ref<Animator>& r) { return !r || !r->isActiveAndEnabled(); });
}

}  // namespace pl::anim
