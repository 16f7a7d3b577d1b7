#pragma once
// The base of every behaviour: a component lives on one object and the frame
// loop calls its hooks (see docs/engine.md for the order).

#include <cstdint>

#include "platform/engine/contact.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"

namespace pl::engine {

class Object;
class Scene;
class Engine;
class Transform;
struct Time;
class Random;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  /// The object this component is attached to.
  Object& object() const { return *object_; }
  /// The object's transform.
  Transform& transform() const;
  /// The scene the object lives in.
  Scene& scene() const;
  /// The engine running the scene.
  Engine& engine() const;
  /// Frame and step times of the running scene.
  const Time& time() const;
  /// The engine's seeded random generator.
  Random& random() const;
  /// The registered type of this component.
  const TypeInfo& type() const { return *type_; }

  /// The enabled flag; a disabled component gets no step, frame or contact calls.
  bool enabled() const { return enabled_; }
  /// Switches the flag; calls onEnable/onDisable when that changes activity.
  void setEnabled(bool on);
  /// Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  /// True once destroy() reached this component (or its object).
  bool destroyed() const { return !alive(); }

  /// Component of type T on the same object, or null.
  template <class T> T* getComponent() const;

  /// Starts a routine now; it runs until its first wait before this returns.
  RoutineHandle startRoutine(Routine routine);
  /// Stops one routine of this component (no effect when already finished).
  void stopRoutine(RoutineHandle handle);
  /// Stops every routine of this component.
  void stopAllRoutines();

  // ---- hooks (override what the behaviour needs) ----
  /// Creation: fields are set, references resolved; partners may not have run theirs yet.
  virtual void onCreate() {}
  /// Each time the component becomes active and enabled (after onCreate).
  virtual void onEnable() {}
  /// First enable: once, before the component's first step or frame.
  virtual void onStart() {}
  /// Each physics step (dt = the fixed step), before the world steps.
  virtual void onStep(float dt);
  /// Each frame (dt = scaled frame time).
  virtual void onFrame(float dt);
  /// Each frame after every onFrame (the camera pivot).
  virtual void onLateFrame(float dt);
  /// When it stops being active and enabled: deactivation, disable, destroy.
  virtual void onDisable() {}
  /// Once, when destroyed (after onDisable).
  virtual void onDestroy() {}
  /// Contacts of the object's colliders: first step of a touch, every step of it, its end.
  virtual void onContactEnter(const Contact&) {}
  virtual void onContactStay(const Contact&) {}
  virtual void onContactExit(const Contact&) {}
  /// Trigger volumes entered and left (either side may be the trigger).
  virtual void onTriggerEnter(const TriggerEvent&) {}
  virtual void onTriggerExit(const TriggerEvent&) {}

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;   // onCreate ran
  bool started_ = false;   // onStart ran
  bool active_ = false;    // onEnable ran more recently than onDisable
  bool pendingStart_ = false;
  bool destroying_ = false;  // inside its own onDisable/onDestroy of destroy
  void markDestroyed() { untrack(); }
};

template <class C>
Ref<C> componentRefOn(Object* o);

}  // namespace pl::engine
