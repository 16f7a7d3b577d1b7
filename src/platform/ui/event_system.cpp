/*
 * Holds no selection of its own: the scene's UiSystem keeps it, and this component registers there
 * and forwards reads and writes.
 */
#include "platform/ui/event_system.h"

#include "platform/ui/ui_system.h"

namespace pl::ui {

PL_REGISTER_COMPONENT(EventSystem) {
  PL_FIELD(firstSelected);
  PL_FIELD(horizontalAxis);
  PL_FIELD(verticalAxis);
  PL_FIELD(submitButton);
  PL_FIELD(repeatDelay);
  PL_FIELD(repeatRate);
  PL_FIELD(sendNavigation);
  PL_MESSAGE(clearSelection);
}

void EventSystem::onCreate() { uiOf(scene()).setEventSystem(this); }

void EventSystem::onStart() {
  // A selection made before onStart is left in place, so firstSelected only fills a gap.
  if (firstSelected && !currentSelectedGameObject()) setSelectedGameObject(firstSelected.get());
}

void EventSystem::setSelectedGameObject(engine::Object* o) { uiOf(scene()).setSelected(o); }

engine::Object* EventSystem::currentSelectedGameObject() const { return uiOf(scene()).selected(); }

}  // namespace pl::ui
