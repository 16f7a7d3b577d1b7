#pragma once
// Ray casts from the main camera through a touch position, shared by the
// flippers and the plunger to find the plunger's touch areas.

#include "platform/engine/object.h"

namespace pl::devices {

/// The object whose collider a ray from the main camera through `pixel`
/// (pixels from the bottom-left) hits first within `maxDistance` world units;
/// null when there is no main camera or no hit.
engine::Object* touchRayHit(const engine::Component& from, Vec2 pixel, float maxDistance);

/// True when that object is one of the plunger's touch areas.
bool hitsPlungerTouchArea(const engine::Component& from, Vec2 pixel);

}  // namespace pl::devices
