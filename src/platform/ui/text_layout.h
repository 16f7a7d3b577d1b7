#pragma once
// Places the glyphs of styled runs inside a rectangle: lines split at '\n',
// each line aligned left, centre or right, the block aligned top, middle or
// bottom. Works in pixels and needs no renderer.

#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/types.h"
#include "platform/ui/markup.h"
#include "platform/ui/text.h"

namespace pl::ui {

/// Glyph shapes and metrics a layout measures with (a TrueType font or the LCD's dot font).
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  /// Metrics of a glyph at a size (pixels).
  virtual GlyphMetrics glyph(char32_t codepoint, float size) const = 0;
  /// Baseline to the top of the line, pixels.
  virtual float ascent(float size) const = 0;
  /// Baseline-to-baseline distance, pixels.
  virtual float lineHeight(float size) const = 0;
  /// Extra advance between a pair (kerning), pixels.
  virtual float kerning(char32_t, char32_t, float) const { return 0; }
};

/// A TrueType font as a glyph source.
class FontGlyphs final : public GlyphSource {
 public:
  explicit FontGlyphs(const Font& font) : font_(font) {}
  GlyphMetrics glyph(char32_t c, float size) const override { return font_.glyph(c, size); }
  float ascent(float size) const override { return font_.ascent(size); }
  float lineHeight(float size) const override { return font_.lineHeight(size); }
  float kerning(char32_t a, char32_t b, float size) const override { return font_.kerning(a, b, size); }

 private:
  const Font& font_;
};

/// One placed glyph.
struct PlacedGlyph {
  char32_t codepoint = 0;
  float size = 0;          ///< pixel size it was measured at
  render::Rect box;                ///< bitmap box, pixels from the rectangle's bottom-left (y up)
  Color color;
};

/// The result of a layout.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  ///< glyphs with a visible box, in text order
  int lineCount = 0;
  Vec2 extent;                      ///< width of the widest line, height of all lines (pixels)

  /// One line while it is placed (kept here so a reused layout allocates nothing).
  struct Line {
    std::size_t first = 0, end = 0;  ///< glyph range
    float width = 0, ascent = 0, height = 0;
  };
  std::vector<Line> lines;
};

/// Glyph sizes are rounded to whole pixels (at least 1) so shapes can be cached.
float snapGlyphSize(float size);
/// Lays out `runs` (sizes in pixels) in a `rectSize` rectangle. Characters
/// outside UTF-8 show as U+FFFD; '\r' is ignored.
void layoutText(const GlyphSource& glyphs, std::span<const StyledRun> runs, Vec2 rectSize, TextAlignment alignment,
                float lineSpacing, TextLayout& out);
/// Decodes one UTF-8 code point at s[i] and advances i (bad bytes give U+FFFD).
char32_t decodeUtf8(std::string_view s, std::size_t& i);

}  // namespace pl::ui
