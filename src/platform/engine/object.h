#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a place in the
// hierarchy, a transform and the components that give it behaviour.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/message.h"
#include "platform/engine/transform.h"

namespace pl::engine {

class Scene;

class Object final : public Trackable {
 public:
  /// Objects are made by Scene::createObject or the scene loader.
  Object(Scene& scene, std::string name);
  ~Object() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  /// The tag ("Untagged" by default), settable at run time.
  const std::string& tag() const { return tag_; }
  void setTag(std::string_view tag) { tag_ = tag; }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer 0..31 (values outside are clamped).
  int layer() const { return layer_; }
  void setLayer(int layer);

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active and every parent active: only then it runs.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the own flag; components get onEnable/onDisable as activity changes.
  void setActive(bool active);
  /// True once destroyed (the object has left every lookup).
  bool destroyed() const { return !alive(); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  Object* parent() const { return parent_; }
  /// Re-parents (null = scene root); keepWorld keeps the world placement.
  void setParent(Object* parent, bool keepWorld = true);
  std::span<Object* const> children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  /// Child by index, null when out of range.
  Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  /// Descendant by relative path "A/B" (inactive ones included, destroyed not).
  Object* find(std::string_view path) const;
  /// "Root/Child/Object" from the scene root.
  std::string path() const;
  /// True when `ancestor` is this object or above it.
  bool isDescendantOf(const Object& ancestor) const;

  /// Calls fn(Object&) on this object and every descendant, depth first, in order.
  template <class F> void forEachInTree(F&& fn, bool includeInactive = true);

  /// First component of type T (or derived), null if none or destroyed.
  template <class T> T* getComponent() const;
  /// All components of type T (or derived) on this object.
  template <class T> std::vector<T*> getComponents() const;
  template <class T> bool hasComponent() const { return getComponent<T>() != nullptr; }
  /// First T on this object or its descendants (active ones unless includeInactive).
  template <class T> T* getComponentInChildren(bool includeInactive = false);
  /// Every T on this object and its descendants, depth first.
  template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false);
  /// Adds a component at run time; its onCreate runs inside this call when the
  /// object is active (at load, after every field is set).
  template <class T> T& addComponent();
  /// Adds a registered component by type name; null when the name is unknown.
  Component* addComponent(std::string_view typeName);
  /// Every component, destroyed ones excluded.
  std::span<const std::unique_ptr<Component>> components() const { return components_; }

  /// Sends a named message to every component of this object that handles it
  /// (synchronous; unknown names are ignored; inactive objects get nothing).
  void send(std::string_view message, const MessageArg& arg = {});
  /// The same to this object and every active descendant.
  void broadcast(std::string_view message, const MessageArg& arg = {});

 private:
  friend class Scene;
  Component& attach(std::unique_ptr<Component> c, const TypeInfo& type);
  void refreshActive(bool parentActive);
  void markDestroyedTree();
  Scene* scene_;  // changes only when the engine carries a kept object into the next scene
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set once the object is placed in the scene
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace pl::engine

#include "platform/engine/object_impl.h"
