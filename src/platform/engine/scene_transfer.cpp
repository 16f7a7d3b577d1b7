// Carrying an object tree from one scene into the next (objects kept across
// scene changes): ownership, the per-frame lists, routines and the systems.

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace pl::engine {

void Scene::moveTree(Object& root, Scene& to) {
  if (&to == this || root.destroyed() || root.parent() || &root.scene() != this) return;
  std::vector<Object*> tree;
  root.forEachInTree([&tree](Object& o) { tree.push_back(&o); }, true);
  std::vector<Component*> components;
  std::vector<Component*> active;
  for (Object* o : tree) {
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed(); });
    for (const auto& c : o->components_) {
      components.push_back(c.get());
      if (c->active_) active.push_back(c.get());
    }
  }
  const std::vector<const Component*> owners(components.begin(), components.end());
  // Leave this scene's systems; the routines are not stopped, they move below.
  for (Component* c : active) {
    c->active_ = false;
    c->onDisable();
  }
  routines_.transfer(owners, to.routines_, clock(), to.clock());

  auto moving = [&](Component* c) { return std::find(components.begin(), components.end(), c) != components.end(); };
  std::erase_if(stepList_, moving);
  std::erase_if(frameList_, moving);
  std::erase_if(lateList_, moving);
  std::erase_if(pendingStart_, moving);
  for (Component* c : components) {
    c->pendingStart_ = false;  // re-queued when `to` enables it
    if (!c->started_) continue;
    const HookMask& h = c->type().hooks();
    if (h.step) to.stepList_.push_back(c);
    if (h.frame) to.frameList_.push_back(c);
    if (h.lateFrame) to.lateList_.push_back(c);
  }

  for (Object* o : tree) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& owned) { return owned.get() == o; });
    if (it == objects_.end()) continue;
    to.objects_.push_back(std::move(*it));
    objects_.erase(it);
    o->scene_ = &to;
  }
  removeRoot(root);
  to.roots_.push_back(&root);

  // A scene still being built wakes the tree with everything else when it finishes.
  if (to.building()) return;
  std::vector<Object*> roots{&root};
  ++to.building_;
  to.endBuild(roots);
}

}  // namespace pl::engine
