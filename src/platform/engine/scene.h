#pragma once
// A scene: the object tree of one table, menu or screen, the routines of its
// components, and its per-scene systems (physics world, animators...).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/contact.h"
#include "platform/engine/data_node.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"

namespace pl::engine {

class Engine;
class Random;
class Template;

/// A per-scene subsystem that the frame loop drives (physics, animation).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// Phase 1, once per physics step after every component's onStep.
  virtual void physicsStep(float /*dt*/) {}
  /// Phase 5, once per frame before rendering (scaled frame time).
  virtual void animate(float /*dt*/) {}
  /// Phase 7, after destroyed objects left the scene.
  virtual void endFrame() {}
};

/// How a contact or trigger report is timed.
enum class ContactPhase { Enter, Stay, Exit };

class Scene {
 public:
  /// An empty scene; `name` is what the scene manager reports.
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  const Time& time() const { return time_; }
  Time& time() { return time_; }
  Random& random() const;
  /// The "settings" block of the scene file (a null node for code-built scenes).
  DataNode settings() const;

  /// A new active object (under `parent`, or at the root).
  Object& createObject(std::string name, Object* parent = nullptr);
  /// Logical, immediate destroy of an object and its descendants; memory goes
  /// at the end of the frame.
  void destroy(Object& object);
  /// Destroys one component.
  void destroy(Component& component);
  /// Copies a template; creation callbacks run inside this call.
  Object* instantiate(TemplateRef tmpl, Vec3 position, Quat rotation, Object* parent = nullptr);
  /// Copies a template at its own placement.
  Object* instantiate(TemplateRef tmpl, Object* parent = nullptr);
  /// The template called `name` in this scene's file, or an empty reference.
  TemplateRef findTemplate(std::string_view name) const;
  /// Names of the templates of this scene's file, sorted.
  std::vector<std::string> templateNames() const;

  /// Root objects in scene order.
  std::span<Object* const> roots() const { return roots_; }
  /// Active object by name, or by path "Canvas/Rater" from a root; null if none.
  Object* find(std::string_view nameOrPath) const;
  /// Like find() but inactive objects count too.
  Object* findIncludingInactive(std::string_view nameOrPath) const;
  /// First active object with the tag (scene order, depth first).
  Object* findWithTag(std::string_view tag) const;
  /// Every active object with the tag (scene order, depth first).
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  /// The same into `out` (cleared first), reusing its storage: for lookups every frame.
  void findAllWithTag(std::string_view tag, std::vector<Object*>& out) const;
  /// Calls fn(Object&) on every object, depth first in scene order.
  template <class F> void forEachObject(F&& fn, bool includeInactive = false) const;
  /// First component of type T in the scene.
  template <class T> T* findComponent(bool includeInactive = false) const;
  /// Every component of type T in the scene.
  template <class T> std::vector<T*> findComponents(bool includeInactive = false) const;

  /// The scene's system of type S, created on first use.
  template <class S> S& system();
  /// The system of type S if one exists.
  template <class S> S* findSystem() const;

  /// Routines of this scene's components.
  RoutineScheduler& routines() { return routines_; }
  /// Clock the routines are measured against.
  RoutineClock clock() const { return {time_.time, time_.unscaledTime, time_.frameCount}; }

  /// Delivers a contact report to the active components of `receiver`.
  void deliverContact(Object& receiver, ContactPhase phase, const Contact& contact);
  /// Delivers a trigger report to the active components of `receiver`.
  void deliverTrigger(Object& receiver, ContactPhase phase, const TriggerEvent& event);

  /// Live object count (destroyed ones excluded).
  std::size_t objectCount() const;

  // ---- used by the frame loop and the loader ----
  /// Runs onStart of components that became enabled since the last call.
  void runPendingStarts();
  void runSteps(float dt);
  void runFrame(float dt);
  void runLateFrame(float dt);
  void runSystemsStep(float dt);
  void runSystemsAnimate(float dt);
  /// Frees what was destroyed during the frame.
  void removeDestroyed();
  /// While held, new components wait for activate() before their callbacks.
  void beginBuild() { ++building_; }
  /// Ends a build: runs onCreate/onEnable of everything built, in scene order.
  void endBuild(std::span<Object* const> builtRoots);
  /// True while a load or copy is being built (no callbacks yet).
  bool building() const { return building_ > 0; }
  /// Ends the build of a loaded scene: callbacks of every object, scene order.
  void finishLoad();
  /// Keeps the parsed scene file alive (settings, templates).
  void adoptDocument(std::shared_ptr<const void> json, std::unordered_map<std::string, std::unique_ptr<Template>> templates);
  /// Every template of this scene (shared with objects kept across scene changes, whose
  /// template references must outlive the scene that loaded them).
  std::vector<std::shared_ptr<const Template>> sharedTemplates() const;
  /// Moves the root object `root` and its tree into `to` (objects kept across scene changes,
  /// see Engine::keepAcrossScenes). Components keep their state and routines; the active ones
  /// get onDisable here and onEnable in `to` (at once, or when `to` finishes loading), so they
  /// leave this scene's systems (physics, rendering, interface) and join those of `to`.
  void moveTree(Object& root, Scene& to);

 private:
  friend class Object;
  friend class Component;
  void componentAdded(Component& c);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void destroyComponentNow(Component& c);
  void addRoot(Object& o) { roots_.push_back(&o); }
  void removeRoot(Object& o);
  Object* findPath(std::string_view path, bool includeInactive) const;

  Engine& engine_;
  std::string name_;
  Time time_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> stepList_, frameList_, lateList_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, SceneSystem*> systemByType_;
  RoutineScheduler routines_;
  std::shared_ptr<const void> document_;
  std::unordered_map<std::string, std::shared_ptr<Template>> templates_;
  int building_ = 0;
  bool anyDestroyed_ = false;
  bool listsStale_ = false;
};

template <class F>
void Scene::forEachObject(F&& fn, bool includeInactive) const {
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->forEachInTree(fn, includeInactive);
}

template <class T>
T* Scene::findComponent(bool includeInactive) const {
  T* found = nullptr;
  forEachObject([&](Object& o) { if (!found) found = o.getComponent<T>(); }, includeInactive);
  return found;
}

template <class T>
std::vector<T*> Scene::findComponents(bool includeInactive) const {
  std::vector<T*> out;
  forEachObject([&](Object& o) { for (T* t : o.getComponents<T>()) out.push_back(t); }, includeInactive);
  return out;
}

template <class S>
S& Scene::system() {
  if (S* s = findSystem<S>()) return *s;
  auto owned = std::make_unique<S>(*this);
  S* s = owned.get();
  systems_.push_back(std::move(owned));
  systemByType_[std::type_index(typeid(S))] = s;
  return *s;
}

template <class S>
S* Scene::findSystem() const {
  auto it = systemByType_.find(std::type_index(typeid(S)));
  return it == systemByType_.end() ? nullptr : static_cast<S*>(it->second);
}

}  // namespace pl::engine
