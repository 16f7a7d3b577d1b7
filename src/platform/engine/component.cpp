#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace pl::engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
const Time& Component::time() const { return object_->scene().time(); }
Random& Component::random() const { return engine().random(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on || destroyed()) return;
  enabled_ = on;
  if (on) {
    if (object_->activeInHierarchy()) scene().activateComponent(*this);
  } else if (active_) {
    active_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const { return active_; }

RoutineHandle Component::startRoutine(Routine routine) {
  // Like a disabled object, a destroyed or inactive component runs no routine.
  if (destroyed() || !object_->activeInHierarchy()) return {};
  return scene().routines().start(*this, std::move(routine), scene().clock());
}

void Component::stopRoutine(RoutineHandle handle) { scene().routines().stop(handle); }

void Component::stopAllRoutines() { scene().routines().stopAll(*this); }

// The default hooks record that the type does not use them, so the frame
// loop stops calling them.
void Component::onStep(float) { type_->hooks().step = false; }
void Component::onFrame(float) { type_->hooks().frame = false; }
void Component::onLateFrame(float) { type_->hooks().lateFrame = false; }

}  // namespace pl::engine
