/*
 * Exposes the sprite's fields to scene files and keeps it in the render system's list only while
 * enabled, so disabled sprites cost nothing per frame.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/render_system.h"

namespace pl::render {

PL_REGISTER_COMPONENT(SpriteRenderer) {
  PL_FIELD(texture);
  PL_FIELD(color);
  PL_FIELD(size);
  PL_FIELD(uvRect);
  PL_FIELD(blend);
  PL_FIELD(billboard);
  PL_FIELD(sortingOrder);
}

void SpriteRenderer::onEnable() { renderSystemOf(*this).add(*this); }
void SpriteRenderer::onDisable() { renderSystemOf(*this).remove(*this); }

}  // namespace pl::render
