/*
 * Finds components by C++ type on one object or through its subtree, and adds them by type. The
 * subtree searches run on forEachInTree and collect into a local that their lambda captures.
 * Matching is by dynamic_cast, so a base class or interface finds its derived components.
 */
#pragma once
// Template members of Object and Component (included by object.h).

#include "platform/engine/object.h"

namespace pl::engine {

template <class F>
void Object::forEachInTree(F&& fn, bool includeInactive) {
  // An inactive object ends the walk for its whole subtree, which loses nothing since its
  // descendants are inactive too.
  if (destroyed() || (!includeInactive && !activeInHierarchy_)) return;
  fn(*this);
  // Index loop: fn may add children.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInTree(fn, includeInactive);
}

template <class T>
T* Object::getComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
  return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) {
  T* found = nullptr;
  forEachInTree([&](Object& o) {
    // The walk cannot be cut short, so later objects are still visited; the test keeps the first
    // match.
    if (!found) found = o.getComponent<T>();
  }, includeInactive);
  return found;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) {
  std::vector<T*> out;
  forEachInTree([&](Object& o) {
    for (T* t : o.getComponents<T>()) out.push_back(t);
  }, includeInactive);
  return out;
}

template <class T>
T& Object::addComponent() {
  // The cast holds because attach returns the very component made here.
  return static_cast<T&>(attach(std::make_unique<T>(), typeInfoOf<T>()));
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

template <class C>
Ref<C> componentRefOn(Object* o) {
  return Ref<C>(o ? o->getComponent<C>() : nullptr);
}

}  // namespace pl::engine
