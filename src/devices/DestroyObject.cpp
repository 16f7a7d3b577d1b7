/*
 * Asks the scene to destroy this component's object at start.
 */
#include "devices/DestroyObject.h"

#include "platform/engine/scene.h"

PL_REGISTER_COMPONENT(DestroyObject) {}

void DestroyObject::onStart() { scene().destroy(object()); }
