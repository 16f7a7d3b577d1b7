#pragma once
// Renderer-side resources of the interface, one set per engine: the glyph
// atlas that labels draw from and the uploaded interface textures. Without a
// renderer nothing is uploaded and layout still works.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/render/image.h"
#include "platform/render/types.h"
#include "platform/ui/font.h"
#include "platform/ui/texture.h"

namespace pl::render {
class Renderer;
}

namespace pl::ui {

/// Glyph bitmaps packed in rows into one RGBA texture (white, coverage in alpha).
class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;  ///< texture width and height, pixels
  /// Where a glyph sits in the atlas.
  struct Entry {
    render::Rect uv;    ///< 0..1, from the top-left
    bool valid = false; ///< false: the glyph has no pixels or did not fit
  };
  GlyphAtlas();
  /// The glyph of a font at a whole-pixel size, rasterised on first use. When the atlas is full it starts
  /// over (earlier entries become stale; callers look glyphs up again every frame).
  Entry glyph(const Font& font, char32_t codepoint, float size);
  /// Uploads the atlas when it changed; returns the texture (0 without a renderer).
  render::TextureId upload(render::Renderer* renderer);
  /// Glyphs held (tests).
  std::size_t size() const { return entries_.size(); }
  /// Counts the times the atlas started over; entries looked up before a change are stale.
  std::uint64_t generation() const { return generation_; }

 private:
  struct Key {
    std::uint64_t font;
    char32_t codepoint;
    int size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>{}(k.font * 1315423911u ^ (static_cast<std::uint64_t>(k.codepoint) << 16) ^
                                        static_cast<std::uint64_t>(k.size));
    }
  };
  void reset();
  render::Image image_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool dirty_ = true;
  std::uint64_t generation_ = 0;
  render::TextureId texture_;
  render::Renderer* uploadedTo_ = nullptr;
};

/// The engine service that holds the atlas and the uploaded textures.
class UiResources final : public engine::EngineService {
 public:
  GlyphAtlas& atlas() { return atlas_; }
  /// defaultFont(engine), looked up once.
  const std::shared_ptr<const Font>& defaultFontOf(engine::Engine& engine);
  /// The renderer texture of an interface texture, uploaded on first use (0 without a renderer).
  render::TextureId textureFor(render::Renderer* renderer, const std::shared_ptr<const Texture>& texture);

 private:
  struct Uploaded {
    std::weak_ptr<const Texture> source;
    render::TextureId id;
    render::Renderer* renderer = nullptr;
  };
  GlyphAtlas atlas_;
  std::shared_ptr<const Font> defaultFont_;
  bool defaultLooked_ = false;
  std::unordered_map<const Texture*, Uploaded> textures_;
};

/// The engine's interface resources (made on first use).
UiResources& uiResourcesOf(engine::Engine& engine);

}  // namespace pl::ui
