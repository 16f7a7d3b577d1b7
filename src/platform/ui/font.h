#pragma once
// TrueType fonts for interface text: the file's bytes, its metrics, and the
// glyph bitmaps that labels are laid out and drawn with.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pl::engine {
class Engine;
}

namespace pl::ui {

/// Metrics of one glyph at a pixel size (pixels, y down from the baseline).
struct GlyphMetrics {
  float advance = 0;       ///< pen movement to the next glyph
  int width = 0;           ///< bitmap width
  int height = 0;          ///< bitmap height
  int offsetX = 0;         ///< bitmap left edge relative to the pen
  int offsetY = 0;         ///< bitmap top edge relative to the baseline (negative = above)
};

/// A loaded TrueType font (an asset: "fonts/DejaVuSans.ttf"). Immutable once made.
class Font {
 public:
  /// Parses TTF bytes; null with `error` set when they are not a usable font.
  static std::shared_ptr<const Font> fromBytes(std::span<const std::byte> bytes, const std::string& name,
                                               std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The asset path the font came from (for logs).
  const std::string& name() const { return name_; }
  /// A number unique to this font within the process (atlas keys).
  std::uint64_t id() const { return id_; }
  /// Distance from the baseline up to the top of the tallest glyphs, pixels at `size`.
  float ascent(float size) const;
  /// Distance from the baseline down to the lowest glyphs (positive), pixels at `size`.
  float descent(float size) const;
  /// Baseline-to-baseline distance, pixels at `size`.
  float lineHeight(float size) const;
  /// Metrics of `codepoint` at pixel size `size` (glyph 0 when the font lacks it).
  GlyphMetrics glyph(char32_t codepoint, float size) const;
  /// Extra advance between two glyphs (kerning), pixels at `size`.
  float kerning(char32_t left, char32_t right, float size) const;
  /// Renders the coverage bitmap (width × height bytes) of a glyph at `size`.
  std::vector<std::uint8_t> rasterize(char32_t codepoint, float size, GlyphMetrics& metrics) const;
  /// The same into `out`, reusing its storage.
  void rasterize(char32_t codepoint, float size, GlyphMetrics& metrics, std::vector<std::uint8_t>& out) const;

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::uint64_t id_ = 0;
};

/// Asset path of the font a label uses when it names none.
inline constexpr const char* kDefaultFontPath = "fonts/DejaVuSans.ttf";
/// The default font from the engine's assets (cached); null, logged once, when it is missing.
std::shared_ptr<const Font> defaultFont(engine::Engine& engine);

}  // namespace pl::ui
