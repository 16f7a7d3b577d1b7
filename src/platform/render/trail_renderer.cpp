/*
 * Copies the component's settings into its Trail on each late frame before feeding it the object's
 * position, so a changed field already applies to that update. onEnable registers with the render
 * system, and onDisable takes the component out again.
 */
#include "platform/render/trail_renderer.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/render/render_system.h"

namespace pl::render {

PL_REGISTER_COMPONENT(TrailRenderer) {
  PL_FIELD(time);
  PL_FIELD(minVertexDistance);
  PL_FIELD(startWidth);
  PL_FIELD(endWidth);
  PL_FIELD(startColor);
  PL_FIELD(endColor);
  PL_FIELD(emitting);
  PL_FIELD(texture);
  PL_FIELD(blend);
}

void TrailRenderer::onEnable() {
  // A reactivated object starts a new ribbon instead of joining the old one.
  trail_.clear();
  renderSystemOf(*this).add(*this);
}

void TrailRenderer::onDisable() { renderSystemOf(*this).remove(*this); }

void TrailRenderer::onLateFrame(float) {
  // Zero or less becomes one millisecond, keeping the divisor in Trail::age positive.
  trail_.lifetime = time > 0 ? time : 0.001f;
  trail_.minVertexDistance = minVertexDistance;
  trail_.startWidth = startWidth;
  trail_.endWidth = endWidth;
  trail_.startColor = startColor;
  trail_.endColor = endColor;
  trail_.emitting = emitting;
  trail_.update(transform().position(), static_cast<float>(Component::time().time));
}

}  // namespace pl::render
