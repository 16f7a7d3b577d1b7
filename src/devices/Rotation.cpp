/*
 * Scales the turn by frame time: 0.02 s gives -5 degrees.
 */
#include "devices/Rotation.h"

#include "platform/engine/transform.h"

PL_REGISTER_COMPONENT(Rotation) {}

void Rotation::onFrame(float dt) { transform().rotate(pl::Vec3{0, 0, -250.0f * dt}); }
