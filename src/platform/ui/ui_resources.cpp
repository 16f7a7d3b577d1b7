/*
 * Packs glyph bitmaps into one image in memory and turns that image and the interface's textures
 * into renderer textures on demand. A glyph lookup only writes pixels and marks the image dirty,
 * so the upload has to follow the last lookup of a frame to include every glyph. Uploads are
 * cached per renderer and redone when another one is passed in.
 */
#include "platform/ui/ui_resources.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/render/renderer.h"

namespace pl::ui {

GlyphAtlas::GlyphAtlas() { reset(); }

void GlyphAtlas::reset() {
  image_.width = image_.height = kSize;
  image_.pixels.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  // White everywhere so filtering at glyph edges never pulls in black.
  for (std::size_t i = 0; i < image_.pixels.size(); i += 4) image_.pixels[i] = image_.pixels[i + 1] = image_.pixels[i + 2] = 255;
  entries_.clear();
  penX_ = penY_ = 1;
  rowHeight_ = 0;
  dirty_ = true;
  // Lets a caller that compares this before and after its lookups notice that earlier uv
  // rectangles no longer hold.
  ++generation_;
}

GlyphAtlas::Entry GlyphAtlas::glyph(const Font& font, char32_t codepoint, float size) {
  const Key key{font.id(), codepoint, static_cast<int>(size)};
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  GlyphMetrics m;
  std::vector<std::uint8_t> bitmap = font.rasterize(codepoint, size, m);
  Entry e;
  // The limit leaves room for the one-pixel margins, so a glyph that passes is sure to fit once
  // the atlas is empty.
  if (m.width > 0 && m.height > 0 && m.width < kSize - 2 && m.height < kSize - 2) {
    // With the pen at 1000, a glyph 30 wide needs 1031 of 1024 pixels and opens a new row.
    if (penX_ + m.width + 1 > kSize) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (penY_ + m.height + 1 > kSize) {
      log::info("ui: glyph atlas full, starting over");
      reset();
    }
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        image_.pixels[(static_cast<std::size_t>(penY_ + y) * kSize + static_cast<std::size_t>(penX_ + x)) * 4 + 3] =
            bitmap[static_cast<std::size_t>(y * m.width + x)];
    const float inv = 1.0f / static_cast<float>(kSize);
    e.uv = {static_cast<float>(penX_) * inv, static_cast<float>(penY_) * inv, static_cast<float>(m.width) * inv,
            static_cast<float>(m.height) * inv};
    e.valid = true;
    penX_ += m.width + 1;
    rowHeight_ = std::max(rowHeight_, m.height);
    dirty_ = true;
  }
  // Invalid entries are stored too, so a glyph without pixels is not rasterised at each lookup.
  entries_.emplace(key, e);
  return e;
}

render::TextureId GlyphAtlas::upload(render::Renderer* renderer) {
  if (!renderer) return {};
  // The old id belongs to the previous renderer, so it is dropped, not destroyed through the new
  // one.
  if (renderer != uploadedTo_) {
    texture_ = {};
    uploadedTo_ = renderer;
    dirty_ = true;
  }
  if (dirty_) {
    if (texture_) renderer->destroyTexture(texture_);
    // A change makes a new texture, so an id kept from an earlier upload may be dead.
    texture_ = renderer->createTexture(image_, false);
    dirty_ = false;
  }
  return texture_;
}

render::TextureId UiResources::textureFor(render::Renderer* renderer, const std::shared_ptr<const Texture>& texture) {
  if (!renderer || !texture) return {};
  auto it = textures_.find(texture.get());
  // The key is a bare address that a later texture may reuse; an expired source exposes that.
  if (it != textures_.end() && it->second.renderer == renderer && !it->second.source.expired()) return it->second.id;
  if (it != textures_.end() && it->second.renderer == renderer && it->second.id) renderer->destroyTexture(it->second.id);
  // Interface colours are display colours: the pixels go up as they are.
  Uploaded u{texture, renderer->createTexture(texture->image(), false), renderer};
  textures_[texture.get()] = u;
  return u.id;
}

const std::shared_ptr<const Font>& UiResources::defaultFontOf(engine::Engine& engine) {
  // The flag, not the pointer, records the lookup, so a null result is not looked up again.
  if (!defaultLooked_) {
    defaultFont_ = defaultFont(engine);
    defaultLooked_ = true;
  }
  return defaultFont_;
}

UiResources& uiResourcesOf(engine::Engine& engine) {
  if (auto* r = engine.service<UiResources>()) return *r;
  return engine.emplaceService<UiResources>();
}

}  // namespace pl::ui
