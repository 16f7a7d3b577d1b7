/*
 * Wraps stb_truetype: fromBytes copies and opens a font file, and the metric methods turn its font
 * units into pixels. A size is the pixel height from ascent to descent, and the scale for it is
 * worked out on each call. rasterize takes its box from glyph, then fills a coverage bitmap of
 * that size, one byte per pixel. The loader registered at the end makes fonts loadable as assets,
 * which defaultFont relies on.
 */
#include "platform/ui/font.h"

#include <stb_truetype.h>

#include <atomic>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace pl::ui {

struct Font::Impl {
  // Must stay alive and unresized while info is in use, since info points into it.
  std::vector<unsigned char> bytes;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

namespace {
// Atomic, so fonts created on different threads at once still get distinct ids.
std::atomic<std::uint64_t> nextFontId{1};
}

std::shared_ptr<const Font> Font::fromBytes(std::span<const std::byte> bytes, const std::string& name,
                                            std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->bytes.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) impl->bytes[i] = static_cast<unsigned char>(bytes[i]);
  // Index 0 picks the first font of a collection; empty input skips the call, which would read a
  // header that is not there.
  int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
    error = "not a TrueType font (expected a .ttf file)";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  std::shared_ptr<Font> font(new Font());
  font->impl_ = std::move(impl);
  font->name_ = name;
  font->id_ = nextFontId++;
  return font;
}

Font::~Font() = default;

float Font::ascent(float size) const {
  return static_cast<float>(impl_->ascent) * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

float Font::descent(float size) const {
  // The stored descent is normally negative, below the baseline; the minus makes the result a
  // positive distance.
  return -static_cast<float>(impl_->descent) * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

float Font::lineHeight(float size) const {
  // Subtracting the negative descent adds it: with 800, -200 and a gap of 100, a size of 20 scales
  // by 0.02 and gives 22 pixels.
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) *
         stbtt_ScaleForPixelHeight(&impl_->info, size);
}

GlyphMetrics Font::glyph(char32_t codepoint, float size) const {
  GlyphMetrics m;
  float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  // A codepoint the font lacks gives index 0, its missing-glyph shape, so metrics still come back.
  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
  m.advance = static_cast<float>(advance) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box is relative to the origin on the baseline with y pointing down, so offsetY is negative
  // for a glyph that rises above it.
  stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
  m.width = x1 - x0;
  m.height = y1 - y0;
  m.offsetX = x0;
  m.offsetY = y0;
  return m;
}

float Font::kerning(char32_t left, char32_t right, float size) const {
  int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(k) * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

std::vector<std::uint8_t> Font::rasterize(char32_t codepoint, float size, GlyphMetrics& metrics) const {
  std::vector<std::uint8_t> out;
  rasterize(codepoint, size, metrics, out);
  return out;
}

void Font::rasterize(char32_t codepoint, float size, GlyphMetrics& metrics, std::vector<std::uint8_t>& out) const {
  metrics = glyph(codepoint, size);
  // Clamped before the cast, which would turn a negative size into a huge count. assign also
  // clears old pixels when the caller reuses the buffer.
  out.assign(static_cast<std::size_t>(std::max(metrics.width, 0)) * static_cast<std::size_t>(std::max(metrics.height, 0)),
             0);
  // A space ends here, with its advance already in metrics.
  if (out.empty()) return;
  float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  // The second width is the row stride, so rows are packed without padding.
  stbtt_MakeGlyphBitmap(&impl_->info, out.data(), metrics.width, metrics.height, metrics.width, scale, scale, index);
}

std::shared_ptr<const Font> defaultFont(engine::Engine& engine) {
  std::string error;
  auto font = engine.assets().load<Font>(kDefaultFontPath, error);
  if (!font) {
    // Limits the warning to once per process; loading is still tried on each call, and the caller
    // gets null on failure.
    static bool logged = false;
    if (!logged) log::warn("ui: default font ", kDefaultFontPath, " could not be loaded: ", error,
                           " (labels without a font draw nothing; ship the font under assets/)");
    logged = true;
  }
  return font;
}

// Fonts are assets: .ttf files under assets/.
PL_REGISTER_ASSET_LOADER(Font, [](std::span<const std::byte> bytes, const std::string& path, std::string& error) {
  return Font::fromBytes(bytes, path, error);
});

}  // namespace pl::ui
