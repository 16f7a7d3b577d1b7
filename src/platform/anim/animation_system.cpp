#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"

namespace pl::anim {

template <class T>
static void addOnce(std::vector<engine::Ref<T>>& list, T& item) {
  for (const auto& r : list)
    if (r.get() == &item) return;
  list.emplace_back(&item);
}

void AnimationSystem::add(Animator& a) { addOnce(animators_, a); }
void AnimationSystem::add(ParticleSystem& p) { addOnce(particles_, p); }

template <class T>
static void advanceAll(std::vector<engine::Ref<T>>& list, float dt) {
  // Events may enable, disable or destroy components: new ones wait for the
  // next frame, stopped ones are skipped now and dropped after the loop.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    T* item = list[i].get();
    if (item && item->isActiveAndEnabled()) item->advance(dt);
  }
  std::erase_if(list, [](const engine::Ref<T>& r) { return !r || !r->isActiveAndEnabled(); });
}

void AnimationSystem::animate(float dt) {
  // Animators first: an event that starts a burst sees it move this frame.
  advanceAll(animators_, dt);
  advanceAll(particles_, dt);
}

void AnimationSystem::drawParticles(render::RenderList& list) const {
  for (const auto& r : particles_)
    if (const ParticleSystem* p = r.get(); p && p->isActiveAndEnabled()) p->draw(list);
}

}  // namespace pl::anim
